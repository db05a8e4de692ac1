// Qor::CoroutineMgr: the framework's named routines for code that is not a component, per running
// host, on a persistent host component made at start-up (FrameworkHooks); a start without a live
// one throws std::logic_error and changes nothing. Main thread; no lock.
#pragma once

#include <functional>
#include <string>

#include "host/routine/RoutineManager.h"

namespace Qor {

class FrameworkHooks;

class CoroutineMgr : public Host::RoutineManager<CoroutineMgr> {
public:
    // Makes the host: a persistent object with this component. Keeps a live one.
    static CoroutineMgr* CreateHost();
    // Stops everything and forgets the host component (the host's end does this by itself).
    static void Reset();

private:
    friend class FrameworkHooks;
    friend class Host::RoutineManager<CoroutineMgr>;
    static constexpr bool kThrowsWithoutHost = true;
    static void ReportError(const std::string& line);
    // A delayed call's failure names the delayed call and where it was.
    static void RunDelayed(const std::function<void()>& action);
};

}  // namespace Qor

extern template class Host::RoutineManager<Qor::CoroutineMgr>;
