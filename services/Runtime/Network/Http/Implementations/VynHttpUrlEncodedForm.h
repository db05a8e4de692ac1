// Vyn::Network::Http::Implementations::VynHttpUrlEncodedForm: a form body as
// "application/x-www-form-urlencoded": escaped name=value pairs joined by "&". Used on one thread
// at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/Runtime/Network/Http/VynHttpFormBase.h"

namespace Vyn::Network::Http::Implementations {

class VynHttpUrlEncodedForm : public VynHttpFormBase {
public:
    static constexpr int EscapeTreshold = 256;

    void PrepareRequest(VynHttpRequest& request) override;
    const Host::Bytes& GetData() override;

    // RFC 3986 percent-encoding of a data string: all but letters, digits and "-._~", as "%XX"
    // per UTF-8 byte.
    static std::string EscapeString(std::string_view text);

    std::optional<Host::Bytes> CachedData;
};

}  // namespace Vyn::Network::Http::Implementations
