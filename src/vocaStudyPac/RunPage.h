#pragma once
// An inner page of a study run, or a step popup laid over one: what the run's machine calls.
// Its listeners die with it (Lifetime).
#include "platform/Lifetime.h"

namespace vocaStudyPac {

class RunPage : public platform::Lifetime {
public:
    virtual ~RunPage() = default;
    virtual void drawPage() = 0;
    virtual void stop() {}
    virtual void resume() {}
    virtual void end() = 0;
};

// A page with a clock: a pause only sets the flag; the clock's ticks do nothing while it is set.
class PausablePage : public RunPage {
public:
    void stop() override { isStop = true; }
    void resume() override { isStop = false; }
    bool isStop = false;
};

}  // namespace vocaStudyPac
