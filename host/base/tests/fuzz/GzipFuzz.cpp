// Gzip decompression of hostile bytes, bounded; what it gives back compresses and reads back equal.
#include <cstdlib>

#include "host/base/Gzip.h"

namespace {
constexpr std::size_t kMaxOut = 1u << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Host::ByteView in(std::span<const std::uint8_t>(data, size));
    std::string error;
    const auto out = Host::Gzip::Decompress(in, kMaxOut, &error);
    if (!out) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (out->size() > kMaxOut) std::abort();
    const auto again = Host::Gzip::Decompress(Host::Gzip::Compress(*out, 1), kMaxOut);
    if (!again || *again != *out) std::abort();
    return 0;
}
