// Vyn::VYNCoroutineMgr: the services client's named routines, delayed calls and end-of-frame calls,
// per running host, on the persistent host component the hub makes; before it is made a start does
// nothing and gives the empty handle. Main thread; no lock.
#pragma once

#include <functional>
#include <string>

#include "host/routine/RoutineManager.h"

namespace Vyn {

class VYNCoroutineMgr : public Host::RoutineManager<VYNCoroutineMgr> {
private:
    friend class Host::RoutineManager<VYNCoroutineMgr>;
    static constexpr bool kThrowsWithoutHost = false;
    static void ReportError(const std::string& line);
    static void RunDelayed(const std::function<void()>& action) { action(); }
};

}  // namespace Vyn

extern template class Host::RoutineManager<Vyn::VYNCoroutineMgr>;
