// Host::RoutineManager<Self>: named routines (NamedRoutines) for code that is not a component, run
// on one host component Self per running host: the framework's and the services client's routine
// managers are this, each with its own name and policies. Main thread; no lock.
#pragma once

#include <functional>
#include <string>

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/routine/NamedRoutines.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

namespace Host {

// Self, deriving from RoutineManager<Self>, gives (privately, befriending its base):
//   static void ReportError(const std::string& line);      the registry's error lines
//   static constexpr bool kThrowsWithoutHost;               starts without a live host component throw
//                                                           std::logic_error (else they do nothing)
//   static void RunDelayed(const std::function<void()>&);   runs a delayed call's action
// The library's source instantiates the members (RoutineManagerImpl.h) for its Self.
template <typename Self>
class RoutineManager : public Behaviour {
public:
    // One named routine and what its driver reads at every step.
    using CoroutineProxy = NamedRoutines::Proxy;

    // With no host running (or while it shuts down) the calls below do nothing, starts give the
    // empty handle and the queries answer 0, false or null.

    // Registers `routine` under `name` (a generated one when empty) and starts it on the host
    // component; its first step runs inside this call. A name in use logs name + ", 失败!" and stops
    // the older routine. `owner` bounds its life (the host object when none or already destroyed).
    // Without a live host component nothing is registered (see kThrowsWithoutHost).
    static RoutineHandle StartCoroutine(Routine routine, const std::string& name = {}, Object* owner = nullptr);
    static void StopCoroutine(const std::string& name);
    static void StopAllCoroutines();
    static void SuspendCoroutine(const std::string& name);
    static void ResumeCoroutine(const std::string& name);
    static bool HasCoroutine(const std::string& name);
    // Routines registered by name.
    static int Count();
    // "<prefix>_<counter>_<local time in 100-ns ticks since the year 1>"; the counter is the running
    // host's (0 when none runs) and then moves on.
    static std::string GetUniqueName(const std::string& prefix);
    // Calls `action` after `delay` seconds of scaled time, as an unowned named routine.
    static void DelayCall(float delay, std::function<void()> action);
    // Calls `action` at the end of the current frame (not registered by name).
    static void CallEndOfFrame(std::function<void()> action);

    // The host component, or null before one was made.
    static Self* Instance();
    static GameObject* CoroutineObject();

protected:
    // Recorded on creation, so that routines started right after AddComponent find their host.
    void Awake() override;

    // Makes the running host's (empty) registry now; false when no host runs.
    static bool MakeState();
    // Stops everything and forgets the host component and the name counter.
    static void ResetState();

private:
    struct State;
    static State* Live(bool make);
    // The live host component; null (or std::logic_error, see kThrowsWithoutHost) without one.
    static Self* LiveHost(State& s);
    static Routine DelayCallRoutine(float delay, std::function<void()> action);
};

}  // namespace Host
