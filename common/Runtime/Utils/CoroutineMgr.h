// Qor::CoroutineMgr: runs routines for code that is not a component, on one host component, and
// keeps them by name, per running host, so that they can be stopped, suspended, resumed and queried;
// a routine bound to an owner ends when the owner is destroyed. The host component is made at
// start-up (see FrameworkHooks) on a persistent object. Main thread; no lock.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/routine/NamedRoutines.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

namespace Qor {

class FrameworkHooks;

class CoroutineMgr : public Host::Behaviour {
public:
    // One started routine and the state its driver reads at every step.
    using CoroutineProxy = Host::NamedRoutines::Proxy;

    // With no host running (or while it shuts down) the calls below do nothing, starts give the
    // empty handle and the queries answer 0, false or null.

    // Registers `routine` under `name` (a generated one when empty) and starts it on the host; a
    // name in use stops the older routine. `owner` bounds its life (the host object when none or
    // already destroyed). Throws std::logic_error, changing nothing, when the running host has no
    // live host component.
    static Host::RoutineHandle StartCoroutine(Host::Routine routine, const std::string& name = {},
                                              Host::Object* owner = nullptr);
    static void StopCoroutine(const std::string& name);
    static void StopAllCoroutines();
    static void SuspendCoroutine(const std::string& name);
    static void ResumeCoroutine(const std::string& name);
    static bool HasCoroutine(const std::string& name);
    // Routines registered by name.
    static int Count();
    // "<prefix>_<counter>_<local time in 100-ns ticks since the year 1>"; the counter is the running
    // host's (0 when none runs).
    static std::string GetUniqueName(const std::string& prefix);
    // Calls `action` after `delay` seconds of scaled time, as an unowned named routine.
    static void DelayCall(float delay, std::function<void()> action);
    // Calls `action` at the end of the current frame (not registered by name).
    static void CallEndOfFrame(std::function<void()> action);

    // The host component, or null.
    static CoroutineMgr* Instance();
    // Makes the host: a persistent object with this component. Keeps a live one.
    static CoroutineMgr* CreateHost();
    // Stops everything and forgets the host component (the host's end does this by itself).
    static void Reset();

protected:
    void Awake() override;

private:
    friend class FrameworkHooks;
    // Makes the running host's (empty) registry now: FrameworkHooks orders the framework's
    // teardown by the order its states were made.
    static void MakeState();
};

}  // namespace Qor
