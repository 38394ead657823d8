/*
 * Runs the start exchange from request to loaded sounds. loadData posts the run's level and unit,
 * onReply sorts the answer and moves the tables into the public members, and a LoadSaveFile then
 * fetches one sound set for the words. onSounds takes the result over and announces that the run
 * can begin. failed_ is cleared by each new loadData and set on either failure path, so a waiting
 * page can poll it.
 */
#include "StudyData.h"

#include "RunHost.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "com/tavrin/air/file/LoadSaveFile.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace vocaStudyPac {

StudyData::StudyData(RunHost& host, Tamsel& tamsel, std::string path)
    : host_(host), kit_(tamsel), path_(std::move(path)) {}

StudyData::~StudyData() { kit_.end(); }

void StudyData::loadData() {
    const RunState& s = host_.state();
    failed_ = false;
    kit_.request(
        {{"uIdx", std::to_string(Tamsel::uIdx)},
         {"level", std::to_string(s.level)},
         {"unit", std::to_string(s.unit)},
         {"uid", Tamsel::uid}},
        path_, [this](const platform::XmlNode& root) { onReply(root); }, PageKit::Failure::call([this] {
            failed_ = true;
            toast(PageKit::TRANSPORT_TEXT);
        }));
}

void StudyData::toast(const std::string& text) { com::tavrin::Toast::makeText(host_.toastLayer(), text); }

void StudyData::onReply(const platform::XmlNode& root) {
    StartReply reply = readStartReply(root, Tamsel::uIdx);
    if (reply.outcome != StartReply::Outcome::Accepted) {
        failed_ = true;
        kit_.tamsel().closeLoading();
        // Any other outcome closes the overlay and sets failed_ without a toast.
        if (reply.outcome == StartReply::Outcome::Refused) toast(reply.msg);
        if (reply.outcome == StartReply::Outcome::Malformed) toast(PageKit::TRANSPORT_TEXT);
        return;
    }
    words = std::move(reply.words);
    success = std::move(reply.success);
    fail = std::move(reply.fail);
    snd_ar.clear();
    // Gives snd_ar one empty Sound per word, so indexing by word works before the loader has
    // finished.
    for (std::size_t i = 0; i < words.size(); ++i) snd_ar.push_back(std::make_shared<platform::Sound>());
    auto loader = std::make_shared<LoadSaveFile>();
    loader_ = loader;
    // Listens before start(), so a completion sent from within start() is not missed.
    kit_.listen(loader_, LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
    loader->init(words.sndStr_ar, Tamsel::startUnit, "./");
    loader->start();
}

void StudyData::onSounds(platform::Event&) {
    kit_.unlisten(loader_, LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
    // The sounds must be taken before the loader is released, as loader_ is empty afterwards.
    snd_ar = loader_->takeSounds();
    platform::Runtime::current().release(std::move(loader_));
    loader_.reset();
    dispatchEvent(LoadingEvent(LoadingEvent::GAME_START, true));
}

void StudyData::end() { kit_.end(); }

}  // namespace vocaStudyPac
