#pragma once
// What the start and end exchange, the result screen and the genie need of a study run's
// root: its state, the layer its toasts go on, and its reward tables. The word-study run and
// the review run are both hosts.
#include "Exchange.h"
#include "RunState.h"

namespace platform {
class DisplayObjectContainer;
}

namespace vocaStudyPac {

class RunHost {
public:
    virtual ~RunHost() = default;
    virtual RunState& state() = 0;
    // Toasts centre on the stage in this layer's space, so it stands at the stage's origin.
    virtual platform::DisplayObjectContainer& toastLayer() = 0;
};

}  // namespace vocaStudyPac
