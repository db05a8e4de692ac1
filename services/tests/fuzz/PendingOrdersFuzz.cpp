// A pending-order file as the payment facade reads it: parsed into orders, each entry read back into
// a purchase record. Nothing may throw.
#include <cstdlib>
#include <string>

#include "services/Runtime/Pay/SDKPayV3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vyn::SDKPayV3;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto dict = SDKPayV3::ParseOrderDict(text);
    if (!dict.is_object()) std::abort();
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        const auto info = Vyn::BuyItemInfo::DictToBuyItemInfo(&*it);
        info.ToString();
        Vyn::BuyItemInfo::DictFromBuyItemInfo(info);
    }
    return 0;
}
