#pragma once
// The pressed look of two-frame buttons: frame 2 while the finger is down on the button,
// frame 1 again when it lifts or slides off. Actions stay with the owner (on click).
#include "platform/MovieClip.h"

class ButtonFace {
public:
    // Shows frame 1 and follows the pointer from now on; arming twice is harmless.
    static void arm(platform::MovieClip& button);
    // Stops following the pointer and shows frame 1.
    static void disarm(platform::MovieClip& button);
};
