// Vyn::Network::Http::VynHttpFormBase: the fields collected for a form body, and the base of the
// two encoders (url-encoded and multipart), which build the body once and keep it. Used on one
// thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "services/Runtime/Network/Http/VynHttpFieldData.h"

namespace Vyn::Network::Http {

class VynHttpRequest;

class VynHttpFormBase {
public:
    // A text longer than this many characters is a long value.
    static constexpr int LongLength = 256;
    using Field = std::shared_ptr<VynHttpFieldData>;

    virtual ~VynHttpFormBase() = default;

    // A text field; the media type names the encoding when one is given.
    void AddField(const std::string& name, const std::string& value, const std::optional<std::string>& encoding);
    // A binary field: `name` + ".dat" and "application/octet-stream" unless given.
    void AddBinaryData(const std::string& name, Host::Bytes content, const std::optional<std::string>& fileName,
                       const std::optional<std::string>& mimeType);

    // Takes the other form's field list (a new list sharing the field records) and its flags.
    virtual void CopyFrom(const VynHttpFormBase& other);
    // Sets the request's content type for this body.
    virtual void PrepareRequest(VynHttpRequest& request);
    // The body bytes.
    virtual const Host::Bytes& GetData();

    std::optional<std::vector<Field>> Fields;
    bool IsChanged = false;
    bool HasBinary = false;
    bool HasLongValue = false;
    bool IsEmpty() const { return !Fields || Fields->empty(); }
};

}  // namespace Vyn::Network::Http
