// Vyn::Network::Http::Implementations::VynHttpMultiPartForm: a form body as
// "multipart/form-data" with a boundary of its own; each part carries its name, file name, media
// type and length. Used on one thread at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/Runtime/Network/Http/VynHttpFormBase.h"

namespace Vyn::Network::Http::Implementations {

class VynHttpMultiPartForm : public VynHttpFormBase {
public:
    VynHttpMultiPartForm();

    void PrepareRequest(VynHttpRequest& request) override;
    const Host::Bytes& GetData() override;

    // A name or file name as written between its quotation marks: '"', CR and LF percent-encoded
    // (RFC 7578), so that no field can end its header early or add one.
    static std::string QuoteSafe(std::string_view text);

    std::string Boundary;
    std::optional<Host::Bytes> CachedData;
};

}  // namespace Vyn::Network::Http::Implementations
