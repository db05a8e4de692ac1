/*
 * Turns a listener into log text: null, the text key itself, or the object's address.
 */
#include "common/Runtime/Timer/LoopListener.h"

#include <cstdio>

namespace Qor {

std::string LoopListener::ToString() const {
    if (IsNull()) return "null";
    if (object_ == &kTextKey) return key_;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", object_);
    return buf;
}

}  // namespace Qor
