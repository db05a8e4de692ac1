// Vyn::SDKFileServer: the services client's file-server client. So far the download of a file by
// its address through the Android network library, and the byte upload of older callers, which is
// obsolete and refused at once (the uploads of chat images and avatars replace it). Main thread;
// answers come on the main thread, download progress on the network library's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"

namespace Vyn {

class SDKFileServer {
public:
    enum class FileCheckType { NoCheck = 0, WeakCheck = 1, StrongCheck = 2 };
    enum class FileCheckProvider { Google = 0, Aliyun = 1 };
    // The file-server regions an avatar belongs to.
    struct Region {
        static constexpr std::int32_t OVERSEA = 0;
        static constexpr std::int32_t DOMESTIC = 1;
    };

    // (success, message, data): data is the reply body as text, or none.
    using V3UploadCallBack =
        std::function<void(bool success, const std::optional<std::string>& message, const Host::Any& data)>;
    // (bytes sent or received so far, total bytes).
    using V3UploadProgress = std::function<void(std::int64_t uploaded, std::int64_t length)>;
    using V3DownloadProgress = std::function<void(std::int64_t uploaded, std::int64_t length)>;
    // (success, message, the body).
    using DownloadCallBack = std::function<void(bool success, const std::optional<std::string>& message,
                                                const std::optional<Host::Bytes>& imageData)>;

    static constexpr const char* UploadFileObsolete =
        "UploadFile is obsolete,replace by call static method UploadChatImage or UploadUserAvatar";

    // The running host's client, made on first use; without a host one that keeps nothing.
    static SDKFileServer& SharedManager();

    // Obsolete: sends nothing and answers `callBack` at once, on the caller's thread, with failure,
    // UploadFileObsolete and no data.
    static void UploadFile(const Host::Bytes& file, const V3UploadCallBack& callBack,
                           const V3UploadProgress& uploadProgress, const std::string& dataMime, const std::string& env,
                           FileCheckType checkType, const std::string& dirPrefix,
                           const std::vector<FileCheckProvider>* checkProviders);

    // A GET of `url` with the common headers; the answer reaches `callBack` with the response's
    // verdict, message and body, or (false, none, none) when no response could be read.
    static void DownloadFile(const std::string& url, DownloadCallBack callBack, V3DownloadProgress downloadProgress);
};
HOST_ENUM_NAMES(SDKFileServer::FileCheckType, NoCheck, WeakCheck, StrongCheck);
HOST_ENUM_NAMES(SDKFileServer::FileCheckProvider, Google, Aliyun);

}  // namespace Vyn
