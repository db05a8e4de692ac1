// The bounded JSON parser on hostile text; a parsed value writes out and parses back equal.
#include <cstdlib>

#include "host/base/Json.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Host::Testing::FuzzText(data, size);
    std::string error;
    const auto value = Host::ParseJson(text, &error, {.maxBytes = 1u << 20, .maxDepth = 64});
    if (!value) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = Host::ParseJson(value->dump(), nullptr, {.maxBytes = 8u << 20, .maxDepth = 64});
    if (!again || *again != *value) std::abort();
    return 0;
}
