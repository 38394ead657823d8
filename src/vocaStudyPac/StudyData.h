#pragma once
// The start request of a study run: posts the member, level and unit, checks the reply, keeps
// the unit's ten words and the run's reward tables, fills the word sounds and then sends
// "game_start" (bubbling) from itself. A refused start shows the server's text, a failed one
// the transport text (both as a toast, after the loading overlay has closed); a reply for
// another member is dropped. Nothing is sent again by itself: the start page's button stays
// the way to try again, the back key the way out. end() cancels the request: a late reply does
// nothing.
#include <memory>
#include <string>
#include <vector>

#include "Exchange.h"
#include "platform/EventDispatcher.h"
#include "shell/PageKit.h"

namespace platform {
class Sound;
}
class LoadSaveFile;

namespace vocaStudyPac {

class RunHost;

class StudyData : public platform::EventDispatcher {
public:
    StudyData(RunHost& host, Tamsel& tamsel, std::string path);
    ~StudyData() override;

    void loadData();
    void end();
    // What failed, for the page that waits (shown already).
    bool failed() const { return failed_; }

    // The word record, by word index.
    WordRecord words;
    std::vector<std::shared_ptr<platform::Sound>> snd_ar;
    RewardTable success, fail;

private:
    void onReply(const platform::XmlNode& root);
    void onSounds(platform::Event& e);
    void toast(const std::string& text);

    RunHost& host_;
    PageKit kit_;
    std::string path_;
    std::shared_ptr<LoadSaveFile> loader_;
    bool failed_ = false;
};

}  // namespace vocaStudyPac
