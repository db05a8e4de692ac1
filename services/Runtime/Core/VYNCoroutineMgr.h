// Vyn::VYNCoroutineMgr: the services client's routines across frames, all run on one component of
// a persistent object that the hub makes: routines kept by name (stopped, suspended, resumed and
// queried; a routine bound to an owner ends once the owner is destroyed), a delayed call and a
// call at the end of the frame. Per running host. Main thread; no lock.
#pragma once

#include <functional>
#include <string>

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/routine/NamedRoutines.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

namespace Vyn {

class VYNCoroutineMgr : public Host::Behaviour {
public:
    // One named routine and what its wrapper reads at every step.
    using CoroutineProxy = Host::NamedRoutines::Proxy;

    // Registers `routine` under `name` (a generated one when empty) and starts it on the host
    // component; its first step runs inside this call. A name in use logs name + ", 失败!" and
    // stops the older routine. `owner` bounds its life (the host object when none or already gone).
    // The empty handle when the hub has made no host yet.
    static Host::RoutineHandle StartCoroutine(Host::Routine routine, const std::string& name = {},
                                              Host::Object* owner = nullptr);
    static void StopCoroutine(const std::string& name);
    static void StopAllCoroutines();
    static void SuspendCoroutine(const std::string& name);
    static void ResumeCoroutine(const std::string& name);
    static bool HasCoroutine(const std::string& name);
    // Routines registered by name.
    static int Count();
    // "<prefix>_<counter>_<local time in 100-ns ticks since the year 1>"; the counter then moves on.
    static std::string GetUniqueName(const std::string& prefix);
    // Calls `action` after `delay` seconds of scaled time, as an unowned named routine.
    static void DelayCall(float delay, std::function<void()> action);
    // Calls `action` at the end of the current frame (not registered by name).
    static void CallEndOfFrame(std::function<void()> action);

    // The host component, or null before the hub made it.
    static VYNCoroutineMgr* Instance();
    static Host::GameObject* CoroutineObject();

protected:
    void Awake() override;
};

}  // namespace Vyn
