#pragma once
// The end request of a study run: the stars and the cleared flag from the hearts left, the
// result points (raised to 0) with their key, and, from the reply, the coins and cookie points
// added to the counters and, for a cleared run with a proper date, the unit's new review stage
// in the progress model; then "game_endPage" (bubbling) from itself. A refused end shows the
// server's text and calls `onRefused` (the popup lets the child send it once more); a failed
// one offers a box whose OK sends the same request again. end() cancels it.
#include <functional>
#include <memory>
#include <string>

#include "platform/EventDispatcher.h"
#include "shell/PageKit.h"

namespace vocaStudyPac {

class RunHost;

class EndData : public platform::EventDispatcher {
public:
    EndData(RunHost& host, Tamsel& tamsel, std::string path);
    ~EndData() override;

    // Shows the loading overlay and sends a new end request on `path` in `slot` (ending one still
    // there); at its "game_endPage" the overlay closes and `onEnded` runs. The page's kit holds
    // the listener, so a page that has ended hears nothing.
    static void send(std::shared_ptr<EndData>& slot, RunHost& host, PageKit& kit, const std::string& path,
                     std::function<void()> onEnded, std::function<void()> onRefused);

    void loadData(std::function<void()> onRefused = {});
    void end();

    std::uint32_t studyMin = 0, endDate = 0, getCookie = 0, rubySeq = 0;

private:
    void onReply(const platform::XmlNode& root);

    RunHost& host_;
    PageKit kit_;
    std::string path_;
    std::function<void()> onRefused_;
};

}  // namespace vocaStudyPac
