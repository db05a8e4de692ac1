/*
 * Instantiates the routine manager template for VYNCoroutineMgr and passes its error lines to the
 * client's log, if one exists.
 */
#include "services/Runtime/Core/VYNCoroutineMgr.h"

#include "host/routine/RoutineManagerImpl.h"
#include "services/Runtime/Utils/LogUtil.h"

template class Host::RoutineManager<Vyn::VYNCoroutineMgr>;

namespace Vyn {

void VYNCoroutineMgr::ReportError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

}  // namespace Vyn
