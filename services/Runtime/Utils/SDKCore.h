// Vyn::SDKCore: the services client's request helper, the one road to the named services. A service
// request names its service and a path; the helper takes the base address from the name service,
// adds the client id and a request id, puts the parameters into the query or a form by the method,
// and hands it to the Android network library, whose answer comes back as (success, message,
// body) on the main thread. The token forms refuse at once, on the caller's thread, when there is
// no token. Any thread (the hub and the name service are read on the main thread). Its shapes sit
// with the records the transports name; its requests are Core/SDKCoreRequests.cpp, above them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/base/Any.h"
#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Utils/Names.h"

namespace Vyn {

class SDKCore {
public:
    enum class Method {
        Get = 0,
        Head = 1,
        Post = 2,
        Put = 3,
        Delete = 4,
        Patch = 5,
        Merge = 6,
        Options = 7,
        TCP = 8,
        UDP = 9
    };

    // The same shapes as the HTTP facade's (Vyn::Http2).
    using RequestCallBack = std::function<void(bool success, const std::optional<std::string>& message,
                                               const std::optional<std::string>& content)>;
    using DownloadDataCallBack = std::function<void(bool success, const std::optional<std::string>& message,
                                                    const std::optional<Host::Bytes>& data)>;
    using DownloadProgress = std::function<void(std::int64_t downloaded, std::int64_t length)>;
    using DownloadStreaming = std::function<void(const std::uint8_t* dataFragment, std::int32_t dataFragmentLength)>;
    using UploadProgress = std::function<void(std::int64_t uploaded, std::int64_t length)>;
    // Parameters and headers of a service request, in insertion order (the transport's ObjectMap).
    using ParamMap = nlohmann::ordered_map<std::string, Host::Any>;
    using Headers = std::map<std::string, std::string>;

    static constexpr const char* JWTTokenKey = "Authorization";

    // Service requests. `Param` gains "client_id" in place (a new map when null); `Header` is
    // handed to the transport as it is.
    static void VYNResuest(Names::ServerName Name, const std::string& Path, Method NameMethod,
                           std::shared_ptr<ParamMap> Param, RequestCallBack CallBack,
                           std::shared_ptr<ParamMap> Header = nullptr, bool needReqId = true);
    // With the account token, or the character token, as bearer; without one, the refusal at once.
    static void VYNAccountRequest(Names::ServerName Name, const std::string& Path, Method NameMethod,
                                  std::shared_ptr<ParamMap> Param, RequestCallBack CallBack,
                                  std::shared_ptr<ParamMap> Header = nullptr);
    static void VYNCharacterRequest(Names::ServerName Name, const std::string& Path, Method NameMethod,
                                    std::shared_ptr<ParamMap> Param, RequestCallBack CallBack,
                                    std::shared_ptr<ParamMap> headers = nullptr);
    // The older road through the host's HTTP client, always with the character token, no request id.
    static void Request(Names::ServerName Name, const std::string& Path, Method NameMethod,
                        std::shared_ptr<ParamMap> Param, RequestCallBack CallBack,
                        std::shared_ptr<ParamMap> Header = nullptr);

    // Whole-address requests: the caller builds the address; the service only labels statistics.
    static void Get(const std::string& url, Names::ServerName serverName, RequestCallBack callBack,
                    const Headers& headers = {});
    static void Get(const std::string& url, Names::ServerName serverName, RequestCallBack callBack,
                    DownloadProgress downloadProgress, DownloadStreaming downloadStreaming,
                    const Headers& headers = {});
    static void GetWithDownloadData(const std::string& url, DownloadDataCallBack callBack,
                                    DownloadProgress downloadProgress = {}, DownloadStreaming downloadStreaming = {},
                                    const Headers& headers = {}, bool needReqId = true);
    static void Post(const std::string& url, Names::ServerName serverName, const Headers& param,
                     RequestCallBack callBack);
    static void Post(const std::string& url, Names::ServerName serverName, const std::optional<Host::Bytes>& rawData,
                     RequestCallBack callBack, const Headers& headers = {}, UploadProgress uploadProgress = {});
    static void Post(const std::string& url, Names::ServerName serverName, const std::optional<std::string>& rawData,
                     RequestCallBack callBack, const Headers& headers = {});
    // The fields as a form, in their order.
    static void PostForm(const std::string& url, Names::ServerName serverName, const ParamMap& fields,
                         RequestCallBack callBack);

    // The address with a new request id under "vynReqId" unless it holds that word already or
    // `needReqId` is off; none stays none.
    static std::optional<std::string> ProcessUrl(const std::optional<std::string>& url, bool needReqId);
    static std::string CreateJWTToken(const std::string& token) { return "Bearer " + token; }
    // The hub's client id, "" before start-up.
    static std::string ClientId();
};
HOST_ENUM_NAMES(SDKCore::Method, Get, Head, Post, Put, Delete, Patch, Merge, Options, TCP, UDP);

}  // namespace Vyn
