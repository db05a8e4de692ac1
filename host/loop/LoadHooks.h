// Host::LoadHooks: start-up steps that code declares for the host to run: before the first scene
// loads, and once after the first scene has loaded (after the creation steps of its objects).
// Declared at static-initialisation time (LoadHookRegistrar) or before the host starts. Main thread.
#pragma once

#include <functional>

#include "host/base/EnumNames.h"

namespace Host {

enum class LoadHookPhase { BeforeFirstScene, AfterFirstScene };
HOST_ENUM_NAMES(LoadHookPhase, BeforeFirstScene, AfterFirstScene);

class LoadHooks {
public:
    static void Register(LoadHookPhase phase, std::function<void()> fn);
    // Runs the hooks of one phase in the order they were declared; a failing hook is logged.
    static void Run(LoadHookPhase phase);
    static void Clear();
};

// Declares a hook from a namespace-scope object: `static Host::LoadHookRegistrar r(phase, &Fn);`.
struct LoadHookRegistrar {
    LoadHookRegistrar(LoadHookPhase phase, std::function<void()> fn) { LoadHooks::Register(phase, std::move(fn)); }
};

}  // namespace Host
