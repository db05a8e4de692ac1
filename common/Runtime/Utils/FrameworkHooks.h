// Qor::FrameworkHooks: wires the framework's heartbeat into every host engine: the frame update
// registry every frame and after the frame's updates, the timer manager, the thread manager's
// queue at every physics step and the named routines' host component; and tears their state down
// when the engine ends. The app calls Install once before it starts the engine. Main thread.
#pragma once

namespace Qor {

class FrameworkHooks {
public:
    // Declares the start-up hook for every engine made from now on, and wires the running engine
    // (if any) at once. Later calls do nothing more.
    static void Install();
    // Whether the running engine is wired.
    static bool IsInstalled();
};

}  // namespace Qor
