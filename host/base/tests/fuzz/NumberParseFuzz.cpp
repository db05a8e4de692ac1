// Strict number parsing of hostile text, for every width; a parsed floating-point number writes out
// and reads back to the same value.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/testing/FuzzHost.h"

namespace {

// A number that parses must survive being written and parsed again, otherwise the abort reports
// the input.
template <typename T>
void Integer(std::string_view text) {
    T v{};
    if (Host::TryParse(text, v)) {
        T back{};
        if (!Host::TryParse(Host::ToString(v), back) || back != v) std::abort();
    }
    // Runs for refused text too, where FormatError is the one exception accepted.
    try {
        Host::Parse<T>(text);
    } catch (const Host::FormatError&) {
    }
}

template <typename T>
void Floating(std::string_view text) {
    T v{};
    if (!Host::TryParse(text, v)) return;
    T back{};
    if (!Host::TryParse(Host::ToString(v, "R"), back)) std::abort();
    // NaN is unequal even to itself, so it only has to come back as some NaN.
    if (std::isnan(v) ? !std::isnan(back) : back != v) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Host::Testing::FuzzText(data, size);
    // Each width has its own limits: 300 fits int16_t but neither 8-bit type.
    Integer<std::int8_t>(text);
    Integer<std::uint8_t>(text);
    Integer<std::int16_t>(text);
    Integer<std::int32_t>(text);
    Integer<std::uint32_t>(text);
    Integer<std::int64_t>(text);
    Integer<std::uint64_t>(text);
    Floating<float>(text);
    Floating<double>(text);
    return 0;
}
