// Host::NamedRoutines: routines kept by name for code that is not a component, all run on one host
// component: started under a name (a generated one when none is given; a name in use stops the
// older routine), stopped, suspended, resumed and queried; a routine bound to an owner ends once
// the owner is destroyed, and one that yields a HeldWait stays until the wait reports done. The
// framework's and the services client's routine managers each keep one per running host. Main
// thread; no lock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/routine/Waits.h"

namespace Host {

// A wait that holds a named routine where it is until IsDone answers true; the host polls it once
// per frame while it is yielded.
class HeldWait : public CustomWait {
public:
    bool IsDone() override = 0;
};

class NamedRoutines {
public:
    class Proxy;
    using Registry = std::unordered_map<std::string, std::shared_ptr<Proxy>>;

    // One named routine and the state its driver reads at every step.
    class Proxy {
    public:
        Proxy(std::string name, Routine enumerator, Object* owner, std::weak_ptr<Registry> registry);

        // The caller's routine.
        Routine Enumerator;
        // False while suspended.
        bool IsRunning = true;

        // Stopped, ended, or its owner is gone.
        bool IsFinished() const { return m_IsFinished || m_Owner.WasDestroyed(); }
        void SetFinished(bool value) { m_IsFinished = value; }
        // Marks it finished and frees its name unless a newer routine has taken it.
        void Finish();
        const std::string& Name() const { return m_Name; }

    private:
        std::string m_Name;
        Ref<Object> m_Owner;
        bool m_IsFinished = false;
        std::weak_ptr<Registry> registry_;
    };

    // Error lines ("Coroutine数量太多!", "<name>, 失败!") go to `reportError`.
    explicit NamedRoutines(std::function<void(const std::string&)> reportError);
    // What is still registered reads as finished to its driver.
    ~NamedRoutines();
    NamedRoutines(const NamedRoutines&) = delete;
    NamedRoutines& operator=(const NamedRoutines&) = delete;

    // Registers `routine` under `name` (UniqueName("AnonymousCoroutine") when empty) and starts its
    // driver on `host`, whose first step runs inside this call. `owner` bounds its life;
    // `hostObject` stands in when it is none or already destroyed. More than 1000 registered
    // routines are reported and the start goes on.
    RoutineHandle Start(Behaviour& host, Routine routine, const std::string& name, Object* owner, Object* hostObject);
    void Stop(const std::string& name);
    void StopAll();
    void Suspend(const std::string& name);
    void Resume(const std::string& name);
    bool Has(const std::string& name) const;
    int Count() const;
    // "<prefix>_<counter>_<local time in 100-ns ticks since the year 1>"; the counter then moves on.
    std::string UniqueName(const std::string& prefix);
    void ResetCounter() { counter_ = 0; }

private:
    static Routine Drive(std::shared_ptr<Proxy> proxy);
    Proxy* Find(const std::string& name) const;

    std::shared_ptr<Registry> routines_ = std::make_shared<Registry>();
    int counter_ = 0;
    std::function<void(const std::string&)> reportError_;
};

}  // namespace Host
