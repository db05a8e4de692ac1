// Vyn::Network::Http::VynHttpResponse: the raw answer of one request through the Android network
// library: the verdict, the status code (0 for a failure made on the client side), a message, the
// body and the response headers as they came. Plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "services/Runtime/Network/Http/HttpMaps.h"

namespace Vyn::Network::Http {

class VynHttpResponse {
public:
    VynHttpResponse(bool succeed, std::int32_t httpCode, std::optional<std::string> message,
                    std::optional<ObjectMap> headers, std::optional<Host::Bytes> data)
        : Succeed(succeed),
          HttpCode(httpCode),
          Message(std::move(message)),
          Data(std::move(data)),
          headers_(std::move(headers)) {}

    // The body as UTF-8 text; none for no body or an empty one.
    std::optional<std::string> GetDataAsText() const;
    const std::optional<ObjectMap>& GetHeaders() const { return headers_; }
    // Each header as a list of texts; none without headers.
    std::optional<HeaderLists> GetHeadersList() const;
    static std::vector<std::string> ToListString(const Host::Any& value);

    bool Succeed;
    std::int32_t HttpCode;
    std::optional<std::string> Message;
    std::optional<Host::Bytes> Data;

private:
    std::optional<ObjectMap> headers_;
};

}  // namespace Vyn::Network::Http
