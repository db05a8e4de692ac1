// Qor::FrameworkHooks: wires the framework's heartbeat into every host engine until it quits: the
// frame update registry every frame and after the frame's updates, the timer manager, the thread
// manager's queue at every frame's start (a lane of the host's queue) and the named routines' host
// component. The app calls
// Install once before it starts the engine. Main thread.
#pragma once

namespace Qor {

class FrameworkHooks {
public:
    // Declares the start-up hook for every engine made from now on, and wires the running engine
    // (if any) at once. Later calls do nothing more.
    static void Install();
    // Whether the running engine is wired (false once it shuts down).
    static bool IsInstalled();

private:
    // Wires the running engine unless it is wired already.
    static void Wire();
};

}  // namespace Qor
