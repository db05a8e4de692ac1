// What the channel bridges share: their line on the client's log (while it is on) and the blank
// test of the texts the Android side answers. Main thread or the Android thread.
#pragma once

#include <string>
#include <string_view>

#include "host/base/Text.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Channel {

inline void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

inline bool IsBlank(std::string_view text) {
    return Host::TextUtil::Trim(text).empty();
}

}  // namespace Vyn::Channel
