/*
 * Reports a finished run and books what the server answers. send() builds the request object,
 * listens for its end event and only then calls loadData(); onReply() updates the counters and the
 * progress and dispatches that event. The host's RunState is shared throughout: the constructor
 * writes the stars and the cleared flag that loadData() sends and onReply() reads.
 */
#include "EndData.h"

#include "Exchange.h"
#include "RunHost.h"
#include "account/Cookie.h"
#include "account/Jindo.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "platform/AppConfig.h"
#include "platform/Runtime.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace vocaStudyPac {

EndData::EndData(RunHost& host, Tamsel& tamsel, std::string path) : host_(host), kit_(tamsel), path_(std::move(path)) {
    RunState& s = host_.state();
    s.getStar = RunState::starsForHearts(s.heart);
    s.isClear = s.heart > 0;
}

EndData::~EndData() { kit_.end(); }

void EndData::send(std::shared_ptr<EndData>& slot, RunHost& host, PageKit& kit, const std::string& path,
                   std::function<void()> onEnded, std::function<void()> onRefused) {
    Tamsel& t = kit.tamsel();
    t.showLoading();
    // The earlier request is ended before it is let go, so its reply cannot arrive beside that of
    // the new one.
    if (slot) {
        slot->end();
        platform::Runtime::current().release(std::move(slot));
    }
    slot = std::make_shared<EndData>(host, t, path);
    kit.listen(slot, LoadingEvent::GAME_ENDPAGE, [&t, onEnded = std::move(onEnded)](platform::Event&) {
        t.closeLoading();
        if (onEnded) onEnded();
    });
    slot->loadData(std::move(onRefused));
}

void EndData::loadData(std::function<void()> onRefused) {
    onRefused_ = std::move(onRefused);
    RunState& s = host_.state();
    // Raised in the run state itself and before the key is made, so the key and the "point" field
    // agree: -30 goes out as 0 in both.
    if (s.percentScore < 0) s.percentScore = 0;
    const std::string key = resultKey(s.unit, s.percentScore, s.getStar, platform::appConfig().upperCaseDigests);
    kit_.request(
        {{"uIdx", std::to_string(Tamsel::uIdx)},
         {"level", std::to_string(s.level)},
         {"unit", std::to_string(s.unit)},
         {"uid", Tamsel::uid},
         {"point", std::to_string(s.percentScore)},
         {"getStar", std::to_string(s.getStar)},
         {"key", key}},
        path_, [this](const platform::XmlNode& root) { onReply(root); },
        PageKit::Failure::resendOnOk(PageKit::TRANSPORT_TEXT));
}

void EndData::onReply(const platform::XmlNode& root) {
    const EndReply reply = readEndReply(root);
    // Nothing has been booked yet at this point. The overlay is closed here because a refusal
    // dispatches no end event, which is what closes it otherwise.
    if (reply.outcome == EndReply::Outcome::Refused) {
        kit_.tamsel().closeLoading();
        com::tavrin::Toast::makeText(host_.toastLayer(), reply.msg);
        if (onRefused_) onRefused_();
        return;
    }
    const RunState& s = host_.state();
    studyMin = static_cast<std::uint32_t>(reply.studyMin);
    endDate = reply.endDate;
    getCookie = static_cast<std::uint32_t>(reply.getCookie);
    rubySeq = reply.getCookie > 0 ? 1 : 0;
    Tamsel::setCoin(static_cast<std::int32_t>(reply.getCoin));
    Tamsel& t = kit_.tamsel();
    if (t.cookie) t.cookie->setCookie(static_cast<std::int32_t>(reply.getCookie), 0);
    // A reply without a proper date stores no progress: a 0 would win the earliest-date merge.
    if (s.isClear && reply.hasEndDate && t.jindo) {
        const auto level = static_cast<std::uint32_t>(s.level), unit = static_cast<std::uint32_t>(s.unit);
        // The old record must be read before setVocaStudy() writes the new one. Without a record
        // the stage and the count both start at 1; with one whose reNum is 2, the new count is 3
        // and the stage follows from its kind.
        const VocaRecord* rec = t.jindo->getVocaRecord(level, unit);
        const std::uint32_t stage = rec ? Jindo::nextVocaStage(rec->kind) : 1;
        const std::uint32_t reNum = rec ? rec->reNum + 1 : 1;
        t.jindo->setVocaStudy(level, unit, s.getStar, endDate, studyMin, rubySeq, stage, 0, reNum);
    }
    // Dispatched last, so a listener finds the reply's fields, the coins and the progress already
    // updated.
    dispatchEvent(LoadingEvent(LoadingEvent::GAME_ENDPAGE, true));
}

void EndData::end() { kit_.end(); }

}  // namespace vocaStudyPac
