// Vyn::SDKFileServer: the services client's file-server client: multipart uploads of the
// character's avatar (its image or a system avatar and frame), character resources, chat images and
// files and log files, each carrying the character token; the avatar cache entries those uploads
// refresh; downloads by address and the avatar fetch; the profile-image road through the Android
// picker, the album and gallery saves; and the obsolete uploads of older callers, refused at once.
// Main thread; answers come on the main thread, progress on the network library's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/FileServer/Avatar.h"
#include "services/Runtime/Network/Http/HttpMaps.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Host {
class Texture2D;
}

namespace Vyn {

namespace ProfileUpload {
class UserProfileConfig;
}

// The steps of the profile-image road as its status callback hears them (ERROR_COMPRESS is never
// reported).
enum class SDKFileProfileStatus {
    LOCAL_SUCCESS = 1,
    CANCEL = 2,
    ERROR = 3,
    ERROR_COMPRESS = 4,
    UPLOAD_SUCCESS = 5,
    UPLOAD_ERROR = 6,
    IMAGE_TOO_LARGE = 7
};
HOST_ENUM_NAMES(SDKFileProfileStatus, LOCAL_SUCCESS, CANCEL, ERROR, ERROR_COMPRESS, UPLOAD_SUCCESS, UPLOAD_ERROR,
                IMAGE_TOO_LARGE);

class SDKFileServer {
public:
    enum class FileCheckType { NoCheck = 0, WeakCheck = 1, StrongCheck = 2 };
    enum class FileCheckProvider { Google = 0, Aliyun = 1 };
    enum class UploaderType { S3 = 0, Oss = 1 };
    // Declared for callers; nothing here reads it.
    enum class FileType { None = 0, ProfilePhoto = 1, CustomDir = 3, SysAvatar = 4, SysAvatarFrame = 5 };
    // The picker's settings: whether it compresses the picked image and whether it is uploaded.
    enum class CompressType { NoCompress = 0, Compress = 1 };
    enum class FileUploadType { NoUpload = 0, Upload = 1 };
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

    // (success, message, content): the obsolete image upload's answer.
    using UploadImageCallBack = std::function<void(bool success, const std::optional<std::string>& message,
                                                   const std::optional<std::string>& content)>;
    // (requestSucceed, errorCode 2000 or 2001, errMsg, the reply's avatars or null).
    using AvatarsCallBack = OnVynFinish<std::shared_ptr<Avatars>>;
    // Edits the record it is given; true when it changed it.
    using AvatarChange = std::function<bool(Avatar& avatar)>;
    using Providers = std::vector<FileCheckProvider>;

    static constexpr const char* UploadFileObsolete =
        "UploadFile is obsolete,replace by call static method UploadChatImage or UploadUserAvatar";
    static constexpr const char* UploadFileFuncObsolete = "UploadFile Func obsolete!!!";
    static constexpr const char* UploadImageObsolete =
        "UploadImage is obsolete,replace by call static method UploadChatImage or UploadUserAvatar";
    static constexpr const char* UploadProfileObsolete =
        "UploadProfile is obsolete,replace by call static method UploadChatImage or UploadUserAvatar";

    // The avatar cache: <temporary cache>/"VynAvatarCacheNew"/<bundle id or "unknown">/<character>;
    // the older layout used "VynAvatarCache" (its folder of this app goes when the client is made).
    static std::string OldAvatarCachePath();
    static std::string AvatarCachePath();
    static std::string AvatarCacheFolderName();

    // The running host's client, made on first use; without a host one that keeps nothing.
    static SDKFileServer& SharedManager();

    // Obsolete: sends nothing and answers `callBack` at once, on the caller's thread, with failure,
    // UploadFileObsolete and no data.
    static void UploadFile(const Host::Bytes& file, const V3UploadCallBack& callBack,
                           const V3UploadProgress& uploadProgress, const std::string& dataMime, const std::string& env,
                           FileCheckType checkType, const std::string& dirPrefix,
                           const std::vector<FileCheckProvider>* checkProviders);

    // Obsolete like the first: the same without a file name, by a file's path, the image upload and
    // the profile upload.
    static void UploadFile(const Host::Bytes& file, const V3UploadCallBack& callBack, const std::string& fileName,
                           const V3UploadProgress& uploadProgress, const std::string& dataMime, const std::string& env,
                           FileCheckType checkType, const std::string& dirPrefix, const Providers* checkProviders);
    static void UploadFile(const std::string& filePath, const V3UploadCallBack& callBack,
                           const V3UploadProgress& uploadProgress, const std::string& dataMime, const std::string& env,
                           FileCheckType checkType, const std::string& dirPrefix, const Providers* checkProviders);
    static void UploadImage(const std::string& imageBase64String, FileCheckType checkType, const std::string& env,
                            const std::string& dataMime, const std::string& mfileName,
                            const UploadImageCallBack& callback, const std::string& dirPrefix);
    static void UploadProfile(const Host::Bytes& file, const V3UploadCallBack& callBack,
                              const V3UploadProgress& uploadProgress, const std::string& dataMime,
                              FileCheckType checkType, const Providers* checkProviders, const std::string& customDir);

    // The avatar uploads to the gateway. Each answers once: without a character token at once
    // (false, 2001, "CharacterJwtToken is null.", null), else on the main thread with 2000 when the
    // reply held "result" avatars (2001 otherwise) and the response's message; a success refreshes
    // the cache entry of the character current at the call, when it has one.
    static void UploadUserAvatar(const Host::Bytes& file, AvatarsCallBack callBack, V3UploadProgress uploadProgress,
                                 const std::optional<std::string>& dataMime, const Providers* checkProviders);
    // A system avatar and frame by id (none given: the field is left out; the check arguments are
    // not used).
    static void UploadSystemAvatar(const std::optional<std::string>& sysAvatar, AvatarsCallBack callBack,
                                   FileCheckType checkType, const Providers* checkProviders, V3UploadProgress progress);
    static void UploadSystemAvatarAndFrame(const std::optional<std::string>& sysAvatar,
                                           const std::optional<std::string>& sysAvatarFrame, AvatarsCallBack callBack,
                                           FileCheckType checkType, const Providers* checkProviders,
                                           V3UploadProgress progress);
    static void UploadSystemAvatarFrame(const std::optional<std::string>& sysAvatarFrame, AvatarsCallBack callBack,
                                        FileCheckType checkType, const Providers* checkProviders,
                                        V3UploadProgress progress);
    // The picker roads' avatar upload: the reply unparsed, as the file uploads below; a "code" 200
    // refreshes the cache entry of the character current at the reply.
    static void UploadAvatar(const Host::Bytes& file, V3UploadCallBack callBack, V3UploadProgress uploadProgress,
                             const std::optional<std::string>& dataMime, FileCheckType checkType,
                             const Providers* checkProviders);

    // The file uploads. Each answers once with the network layer's verdict and message and the
    // reply body as text (none when empty): without a character token at once with
    // (false, "character JWTToken error!", none).
    static void UploadCharacterResource(const Host::Bytes& file, V3UploadCallBack callBack,
                                        V3UploadProgress uploadProgress, const std::string& dataMime,
                                        const std::string& dirPrefix, const Providers* checkProviders);
    static void UploadChatImage(const Host::Bytes& file, V3UploadCallBack callBack, V3UploadProgress uploadProgress,
                                const std::string& dataMime, FileCheckType checkType, const Providers* checkProviders,
                                const std::string& customDir);
    // A MIME type is required: without one (false, "dataMime is null or empty", none) at the next pump.
    static void UploadChatFile(const Host::Bytes& file, const std::string& dataMime, V3UploadCallBack callBack,
                               V3UploadProgress uploadProgress, const std::string& customDir,
                               const Providers* checkProviders);
    // Without a collector address (false, "Collector server url invalid", none) at once.
    static void UploadLogFile(const Host::Bytes& file, V3UploadCallBack callBack, const std::string& fileName,
                              V3UploadProgress uploadProgress, const std::string& dataMime,
                              const std::string& dirSuffix, const Providers* checkProviders,
                              const std::vector<UploaderType>* uploaderTypes);

    // The cache entry of a character: its path (empty for a blank id; with a record, the folder is
    // made and the record written), and the entry stored, read (an unreadable one is removed),
    // removed and changed in place (no entry is made when none exists).
    // A character id as one safe file name and URL segment: as it stands when it is one, else
    // percent-encoded (ids of other players are outside input).
    static std::string EncodeCharacterId(const std::string& characterId);

    using FileServerConfig = SDKFileServerConfig;
    // The last path segment of a file kind.
    struct Type {
        static constexpr const char* AVATAR = "avatar";
        static constexpr const char* NORMAL = "normal";
    };
    // The base of a character's permanent files: the fast CDN, else the region's file server, then
    // "/", the game id ("-beta" / "-dev" outside gold), "/", the character ("" gives the current
    // one; a blank result `def`), "/permanent" and "/" + type when given; `def` without a game id.
    static std::string GenerateFilePathPrefix(std::int32_t region, const std::string& type,
                                              const std::string& characterId, const std::string& def);
    // The current character's prefix of kind "normal" and the trimmed name; `def` without one.
    static std::string GenerateUploadPath(std::int32_t region, const std::optional<std::string>& customName,
                                          const std::string& def);
    // The start (Unix seconds) of the current block of the UTC day, blocks of the configured expiry
    // in whole hours; the day's start for 0 hours, 24 or more, or no configuration.
    static std::int64_t GetRandomTimeStamp();
    // "last-modified" + the "max-age" of a "cache-control" holding nothing else, in Unix seconds;
    // `def` when either is missing or unreadable.
    static std::int64_t ParseExpireTimeFromHeader(const Network::Http::ObjectMap* headers, std::int64_t def);
    // The first header named `key` in any case: its text, a list's first element; "" for none.
    static std::string GetHttpHeaderValue(const Network::Http::ObjectMap* headers, const std::string& key);

    static std::string FetchAvatarCacheFilePath(const std::string& characterId, const Avatar* avatar);
    static bool CacheAvatar(const std::string& characterId, const Avatar* avatar);
    static std::shared_ptr<Avatar> LoadCachedAvatar(const std::string& characterId);
    static bool RemoveCacheAvatar(const std::string& characterId);
    static bool UpdateAvatarCache(const std::string& characterId, const AvatarChange& change);

    // A GET of `url` with the common headers; the answer reaches `callBack` with the response's
    // verdict, message and body, or (false, none, none) when no response could be read.
    static void DownloadFile(const std::string& url, DownloadCallBack callBack, V3DownloadProgress downloadProgress);
    // A GET of `url` with the common headers and a request id; an empty address answers
    // (false, "Url is empty.", none) at the next pump.
    static void DownloadImage(const std::string& url, DownloadCallBack callback);

    // (requestSucceed, errorCode, errMsg, the avatar or null).
    using AvatarCallBack = OnVynFinish<std::shared_ptr<Avatar>>;
    // The character's avatar of `region`: a fresh cached record of that region answers at once
    // (true, 2000, "From cached."); else the file server's copy is fetched and answers on the main
    // thread with (true, 2000, the response's message, the record), whatever the HTTP status (the
    // record's `code`; 200, 403 and 404 are cached). Without a game id or character
    // (false, 2001, "Generate file path invalid.", null) at once; no HTTP answer at all (the
    // transport failed) gives (false, 2001, the transport's message, null).
    static void DownloadAvatar(const std::string& characterId, std::int32_t region, AvatarCallBack callBack);

    // The profile-image road and the gallery. The Android classes it calls:
    static constexpr const char* AndroidProfileActivity = "com.vyn.sdk.fileserver.profile.ProfileActivity";
    static constexpr const char* AndroidProfileInterface = "com.vyn.sdk.fileserver.profile.GetProfileInterface";
    static constexpr const char* AndroidAlbum = "com.vyn.sdk.album.Album";
    static constexpr const char* AndroidFileHandler = "com.vyn.sdk.album.FileHandler";
    static constexpr const char* AndroidSaveImage2GalleryCallback = "com.vyn.sdk.album.SaveImage2GalleryCallback";

    using GetProfileUploadCallBack =
        std::function<void(SDKFileProfileStatus status, const std::string& message, const std::string& data)>;
    using ProfileUploadProgress = std::function<void(std::int64_t uploaded, std::int64_t length)>;
    using SaveImageToGalleryCallback = std::function<void(bool success, const std::string& message)>;
    using GetImageCallback = std::function<void(const std::string& imageBase64String)>;
    // Declared for callers; nothing here calls it.
    using IOSFileserverCallback =
        std::function<void(std::int32_t code, const std::string& message, const std::string& data)>;

    // Starts the road: the callbacks replace the stored ones; bad settings report ERROR at once;
    // else the picker is opened with the settings JSON. Its answer reports LOCAL_SUCCESS, CANCEL or
    // ERROR at the next pump, and a picked image (with the Upload type) is uploaded as the avatar,
    // reporting UPLOAD_SUCCESS or UPLOAD_ERROR. Without a callback nothing happens.
    static void SelectUserProfile(std::shared_ptr<ProfileUpload::UserProfileConfig> userProfileConfig,
                                  GetProfileUploadCallBack callBack, ProfileUploadProgress profileUploadProgress);
    static void SelectUserAvatar(std::shared_ptr<ProfileUpload::UserProfileConfig> userProfileConfig,
                                 GetProfileUploadCallBack callBack, ProfileUploadProgress profileUploadProgress);
    void GetUserProfile(std::shared_ptr<ProfileUpload::UserProfileConfig> userProfileConfig,
                        GetProfileUploadCallBack callBack, ProfileUploadProgress profileUploadProgress);
    // Uploads the file at `uri` as the avatar with the stored settings (an empty uri: nothing).
    static void SendImage2Server(const std::string& uri);
    // The native iOS picker's answer (code 1 picked, 2 cancelled, 7 too large, else an error; the
    // message a JSON object with "image_uri").
    static void IOS_Native_Callback(std::int32_t code, const std::string& message, const std::string& data);

    // Opens the Android album, whose answer goes to the named object and method.
    static void InvokeAndroidAlbum(const std::string& objectName, const std::string& methodName);
    static void InvokeAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName);
    void OriginAndroidAlbum(const std::string& objectName, const std::string& methodName);
    void OriginAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName);
    // Keeps the callback when one is given; nothing here calls it.
    void OriginImageSelectView(GetImageCallback callBack);

    // Saves an image into the gallery through a file of the temporary cache named `filename`, or
    // "Image_<local yyyyMMdd_HHmmss>.png" when it is empty. A refusal answers at once; the gallery's
    // answer comes at a pump, to the callback of the last byte save.
    static void SaveImageToGallery(const std::optional<Host::Bytes>& imageData, const std::string& filename,
                                   SaveImageToGalleryCallback callback);
    static void SaveImageToGallery(const std::string& imagePath, const std::string& filename,
                                   SaveImageToGalleryCallback callback);
    static void SaveImageToGallery(const Host::Texture2D* tex, const std::string& filename,
                                   SaveImageToGalleryCallback callback);

    // Reports to the stored status callback, on the calling thread (nothing without one); a
    // message (or upload data) that is a JSON object already passes as it is, else it is wrapped.
    static void InvokeUserProfileLocalSuccessCallback(const std::optional<std::string>& successInfo,
                                                      const std::optional<std::string>& localUri);
    static void InvokeUserProfileCancelCallback(const std::optional<std::string>& cancelMessage);
    static void InvokeUserProfileErrorCallback(const std::optional<std::string>& errorMessage);
    static void InvokeUserProfileImageTooLargeCallback(const std::optional<std::string>& errorMessage);
    static void InvokeUserProfileUploadSuccessCallback(const std::optional<std::string>& successInfo,
                                                       const std::optional<std::string>& data);
    static void InvokeUserProfileUploadErrorCallback(const std::optional<std::string>& errorMessage);
    static void InvokeProfileUploadProgressCallback(std::int64_t uploaded, std::int64_t length);
    void CallBackUserProfileLocalSuccess(const std::optional<std::string>& successInfo,
                                         const std::optional<std::string>& localUri);
    void CallBackUserProfileCancel(const std::optional<std::string>& cancelMessage);
    void CallBackUserProfileError(const std::optional<std::string>& errorMessage);
    void CallBackUserProfileUploadSuccess(const std::optional<std::string>& successInfo,
                                          const std::optional<std::string>& data);
    void CallBackUserProfileUploadError(const std::optional<std::string>& errorMessage);
    void CallBackProfileUploadProgress(std::int64_t uploaded, std::int64_t length);

    GetImageCallback getImageCallback;
};
HOST_ENUM_NAMES(SDKFileServer::FileCheckType, NoCheck, WeakCheck, StrongCheck);
HOST_ENUM_NAMES(SDKFileServer::FileCheckProvider, Google, Aliyun);
HOST_ENUM_NAMES(SDKFileServer::UploaderType, S3, Oss);
HOST_ENUM_NAMES(SDKFileServer::FileType, None, ProfilePhoto, CustomDir, SysAvatar, SysAvatarFrame);
HOST_ENUM_NAMES(SDKFileServer::CompressType, NoCompress, Compress);
HOST_ENUM_NAMES(SDKFileServer::FileUploadType, NoUpload, Upload);

}  // namespace Vyn
