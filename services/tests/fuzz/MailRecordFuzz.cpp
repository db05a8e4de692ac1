// The mail cache's records as the binary reader takes them: any bytes as a mail, a mail id list and
// a box index. It reads or refuses, never throws, and what it reads writes back into bytes that
// read as the same record.
#include <cstdlib>
#include <string>

#include "services/Runtime/Mail/MailCacheCodec.h"

namespace {
namespace Codec = Vyn::MailCacheCodec;

template <typename Decode>
void Check(std::string_view bytes, Decode decode) {
    const auto decoded = decode(bytes);
    if (decoded.status != Codec::DecodeStatus::Ok) {
        if (decoded.value || decoded.error.empty()) std::abort();
        return;
    }
    if (!decoded.value) std::abort();
    const std::string once = Codec::Encode(*decoded.value);
    const auto again = decode(once);
    if (again.status != Codec::DecodeStatus::Ok || Codec::Encode(*again.value) != once) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes, Codec::DecodeMail);
    Check(bytes, Codec::DecodeMailIdList);
    Check(bytes, Codec::DecodeBoxMailIdList);
    return 0;
}
