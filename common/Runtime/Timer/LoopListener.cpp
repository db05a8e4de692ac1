#include "common/Runtime/Timer/LoopListener.h"

#include <cstdio>

namespace Qor {

std::string LoopListener::ToString() const {
    if (isNull_) return "null";
    if (!object_) return key_;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", object_);
    return buf;
}

}  // namespace Qor
