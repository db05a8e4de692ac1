// Base64 decoding of hostile text; what decodes encodes back to text that decodes the same.
#include <cstdlib>

#include "host/base/Base64.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Host::Testing::FuzzText(data, size);
    const auto bytes = Host::Base64::Decode(text);
    if (!bytes) return 0;
    if (bytes->size() > size / 4 * 3) std::abort();
    const std::string encoded = Host::Base64::Encode(*bytes);
    const auto again = Host::Base64::Decode(encoded);
    if (!again || *again != *bytes) std::abort();
    Host::Hex::Encode(*bytes);
    return 0;
}
