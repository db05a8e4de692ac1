// A completed-payment file as the binary list reader takes it: it reads or refuses, never throws,
// and what it reads writes back into bytes that read the same.
#include <cstdlib>
#include <string>

#include "services/Runtime/Pay/CompletePaymentCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Codec = Vyn::CompletePaymentCodec;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto decoded = Codec::Decode(bytes, 100);
    if (decoded.status != Codec::DecodeStatus::Ok) {
        if (!decoded.list.empty() || decoded.error.empty()) std::abort();
        return 0;
    }
    const auto again = Codec::Decode(Codec::Encode(decoded.list), 100);
    if (again.status != Codec::DecodeStatus::Ok || again.list != decoded.list) std::abort();
    return 0;
}
