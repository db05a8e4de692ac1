// Qor::UI::EngrelPlayerView: the engine's player view on Android, reached through the Android
// bridge (the player activity's "currentActivity", its player object, the player's "getView"); the
// view whose visible display frame tells how much the on-screen keyboard hides. Main thread.
#pragma once

#include "platform/android/JavaObject.h"

namespace Qor::UI {

// The view; the intermediate objects are released on the way. A failing call (off Android there is
// no player class) propagates; a missing view is an empty handle.
Platform::Android::JavaObject EngrelPlayerView();

}  // namespace Qor::UI
