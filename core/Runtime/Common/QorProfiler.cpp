/*
 * Turns a sample's raw numbers into display text with two decimals.
 */
#include "core/Runtime/Common/QorProfiler.h"

#include "host/base/Format.h"

namespace Qor {

std::string QorProfiler::ProfileSample::GetFormatedTimes() const {
    return Host::Format("{0:f2}ms", m_pTimes);
}

std::string QorProfiler::ProfileSample::GetFormatedGcSize() const {
    constexpr double KB = 1024.0, MB = 1048576.0, GB = 1073741824.0;
    // Strict tests from the largest unit down: 1572864 gives 1.50MB, but exactly 1048576 falls
    // through to 1024.00KB.
    if (m_pGcAlloc > GB) return Host::Format("{0:f2}GB", m_pGcAlloc / GB);
    if (m_pGcAlloc > MB) return Host::Format("{0:f2}MB", m_pGcAlloc / MB);
    if (m_pGcAlloc > KB) return Host::Format("{0:f2}KB", m_pGcAlloc / KB);
    return Host::Format("{0:f2}B", m_pGcAlloc);
}

}  // namespace Qor
