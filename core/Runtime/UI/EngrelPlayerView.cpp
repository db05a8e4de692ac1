/*
 * Walks from the current activity to its player object and asks that for its view, looking up each
 * step afresh on every call.
 */
#include "core/Runtime/UI/EngrelPlayerView.h"

#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"

namespace Qor::UI {

Platform::Android::JavaObject EngrelPlayerView() {
    using Platform::Android::JavaObject;
    JavaObject activity =
        Platform::Android::JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
    JavaObject player = activity.Get<JavaObject>("mEngrelPlayer");
    return player.Call<JavaObject>("getView");
}

}  // namespace Qor::UI
