// Reading the arguments the Android side passes to a listener: a missing or null text reads as
// "", a missing int as 0. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Vyn::Native {

inline std::string TextArg(const std::vector<Platform::Android::Value>& args, std::size_t index) {
    const auto* text = index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
    return text ? *text : std::string();
}

inline std::int32_t IntArg(const std::vector<Platform::Android::Value>& args, std::size_t index) {
    const auto* number = index < args.size() ? std::get_if<std::int32_t>(&args[index]) : nullptr;
    return number ? *number : 0;
}

}  // namespace Vyn::Native
