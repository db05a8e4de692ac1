// The Android network library's reply JSON as the services client reads it: any bytes give a
// response or none, never a throw; a response's body and headers read back whole.
#include <cstdlib>
#include <string>

#include "services/Runtime/Network/Http/VynHttpManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto response = Vyn::Network::Http::VynHttpManager::ParseResponse(text);
    if (!response) return 0;
    const auto body = response->GetDataAsText();
    if (body && (!response->Data || body->size() != response->Data->size())) std::abort();
    if (const auto headers = response->GetHeadersList())
        if (!response->GetHeaders() || headers->size() != response->GetHeaders()->size()) std::abort();
    return 0;
}
