// Host::Touch: one finger on the screen during a frame: its id, phase, position in pixels and the
// movement since the last frame. Any thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"

namespace Host {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
HOST_ENUM_NAMES(TouchPhase, Began, Moved, Stationary, Ended, Canceled);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 rawPosition;  // where the finger came down
    Vector2 deltaPosition;
    int tapCount = 1;
};

}  // namespace Host
