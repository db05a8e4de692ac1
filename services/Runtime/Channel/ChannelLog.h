// What the channel bridges share: their line on the client's log (while it is on), the blank
// test of the texts the Android side answers and the guarded call on the global channel's object. Main thread or the Android thread.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Channel {

inline void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

inline bool IsBlank(std::string_view text) {
    return Host::TextUtil::Trim(text).empty();
}

// Runs `call` on the global channel's object; `def` (logged with `what`) when it throws.
template <typename R, typename Call>
R Guarded(const char* what, R def, Call&& call) {
    try {
        return call();
    } catch (const std::exception& e) {
        Log(Host::Format("Exception {0} global sdk.e={1}", what, e.what()));
    }
    return def;
}

}  // namespace Vyn::Channel
