/*
 * Formats the held value afresh on each call, under the invariant culture rather than the user's.
 */
#include "core/Runtime/Common/ObjectDebugMonitor.h"

#include "host/base/Format.h"

namespace Qor {

std::string ObjectDebugMonitor::ToString() const {
    if (!_target.has_value()) return "null";
    std::string out;
    Host::AppendAny(out, _target, {}, Host::Culture::Invariant());
    return out;
}

}  // namespace Qor
