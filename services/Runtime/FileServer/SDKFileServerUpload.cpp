// The file server's uploads: multipart POSTs to the gateway, chat and collector with the character
// token, the avatar replies and the cache entries they refresh.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/AppInfo.h"
#include "host/net/WebRequest.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/FileServer/AvatarIOManager.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Network/Http/VynHttpRequest.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

namespace fs = std::filesystem;
using Network::Http::ObjectMap;
using Network::Http::VynHttpManager;
using Network::Http::VynHttpRequest;
using Network::Http::VynHttpResponse;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr std::int32_t kSuccess = 2000;
constexpr std::int32_t kFailure = 2001;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string CharacterToken() {
    return Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get();
}

std::string CurrentCharacterId() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->CharacterInfo().CharacterId : std::string();
}

// `url` with "client_id" when the start-up arguments are known; after "&" when it holds a query
// (unless `alwaysQuestion`).
std::string WithClientId(const std::string& url, bool alwaysQuestion) {
    const auto info = SDKAppInfo::Current();
    if (!info) return url;
    const char* joint = !alwaysQuestion && url.find('?') != std::string::npos ? "&" : "?";
    return url + joint + "client_id=" + info->GameId + ":" + info->GameVersion;
}

std::string FileNameOf(const std::string& mime) {
    return mime.find("jpeg") != std::string::npos ? "image.jpeg" : "image.png";
}

template <typename E>
std::string LowerNames(const std::vector<E>* values) {
    std::string out;
    if (!values) return out;
    for (const E value : *values) {
        if (!out.empty()) out += ",";
        out += Host::TextUtil::ToLowerAscii(Host::Format("{0}", value));
    }
    return out;
}

std::shared_ptr<ObjectMap> UploadHeaders(const std::string& token) {
    auto headers = std::make_shared<ObjectMap>();
    (*headers)[SDKCore::JWTTokenKey] = Host::Any(SDKCore::CreateJWTToken(token));
    (*headers)["User-Agent"] = Host::Any(VynHttpManager::NetworkUserAgent());
    return headers;
}

VynHttpManager::HttpProgressChange Relay(SDKFileServer::V3UploadProgress progress) {
    if (!progress) return {};
    return [progress = std::move(progress)](std::int64_t done, std::int64_t total, const Host::Any&) {
        progress(done, total);
    };
}

std::optional<std::string> BodyText(const VynHttpResponse& response) {
    if (!response.Data || response.Data->empty()) return std::nullopt;
    return std::string(response.Data->begin(), response.Data->end());
}

// The generic file upload: the file part first, then the fields in order.
void SendUploadRequest(const std::string& url, const Host::Bytes& file, const std::string& fileName,
                       const std::string& dataMime, const Fields& fields,
                       SDKFileServer::V3UploadProgress uploadProgress, SDKFileServer::V3UploadCallBack callBack) {
    auto request = std::make_shared<VynHttpRequest>(SDKCore::Method::Post);
    request->FormUsage = Network::Http::VynHttpFormUsage::Multipart;
    request->AddBinaryData("file", file, fileName, dataMime);
    for (const auto& [name, value] : fields) request->AddField(name, value);
    const std::string token = CharacterToken();
    if (token.empty()) {
        Log("SDKFS...SendUploadRequest request CharacterJwtToken is null...return");
        if (callBack) callBack(false, std::string("character JWTToken error!"), Host::Any());
        return;
    }
    VynHttpManager::Instance().Request(
        url, SDKCore::Method::Post, UploadHeaders(token), Host::Any(request),
        [callBack = std::move(callBack)](std::shared_ptr<VynHttpResponse> response) {
            if (!callBack) return;
            if (!response) {
                callBack(false, std::nullopt, Host::Any());
                return;
            }
            const auto text = BodyText(*response);
            callBack(response->Succeed, response->Message, text ? Host::Any(*text) : Host::Any());
        },
        Relay(std::move(uploadProgress)), {}, "");
}

std::string ServiceUrl(Names::ServerName service) {
    return Names::SharedInstance().GetServerUrl(service);
}

// The gateway's avatar request; without a character token `callback` gets a failed response at once.
void UploadAvatarWithNewNetwork(const std::string& routeUrl, const std::optional<Host::Bytes>& file,
                                const std::optional<std::string>& dataMime, const Fields& fields,
                                VynHttpManager::VynHttpResponseCallBack callback,
                                SDKFileServer::V3UploadProgress uploadProgress,
                                SDKFileServer::V3UploadProgress downloadProgress) {
    const std::string token = CharacterToken();
    if (token.empty()) {
        callback(std::make_shared<VynHttpResponse>(false, VynHttpManager::HttpCodeNone,
                                                   std::string("CharacterJwtToken is null."), std::nullopt,
                                                   std::nullopt));
        return;
    }
    const std::string url = WithClientId(ServiceUrl(Names::ServerName::GateWay) + routeUrl, false);
    auto request = std::make_shared<VynHttpRequest>(SDKCore::Method::Post);
    request->FormUsage = Network::Http::VynHttpFormUsage::Multipart;
    for (const auto& [name, value] : fields) request->AddField(name, value);
    if (file) {
        const std::string mime = dataMime && !dataMime->empty() ? *dataMime : std::string("image/jpeg");
        request->AddBinaryData("file", *file, FileNameOf(mime), mime);
    }
    VynHttpManager::Instance().Request(url, SDKCore::Method::Post, UploadHeaders(token), Host::Any(request),
                                       std::move(callback), Relay(std::move(uploadProgress)),
                                       Relay(std::move(downloadProgress)), "");
}

// The avatar operations' reply: avatars from "result", the change applied to the captured
// character's entry on success, then the answer.
VynHttpManager::VynHttpResponseCallBack AvatarReply(std::string characterId, SDKFileServer::AvatarChange change,
                                                    bool flagIsOk, SDKFileServer::AvatarsCallBack callBack) {
    return [characterId = std::move(characterId), change = std::move(change), flagIsOk,
            callBack = std::move(callBack)](std::shared_ptr<VynHttpResponse> response) {
        std::shared_ptr<Avatars> avatars;
        if (response) {
            const auto text = BodyText(*response);
            if (const auto dict = Utils::CommonUtil::Object2dict(text ? Host::Any(*text) : Host::Any()))
                avatars = Avatars::CreateFromDict(&*dict, "result");
        }
        const bool ok = response && response->Succeed && avatars;
        if (ok) SDKFileServer::UpdateAvatarCache(characterId, change);
        if (!callBack) return;
        const bool requestSucceed = flagIsOk ? ok : (response && response->Succeed);
        callBack(requestSucceed, ok ? kSuccess : kFailure, response ? response->Message.value_or("") : std::string(),
                 avatars);
    };
}

void SendMetadata(const Fields& fields, SDKFileServer::AvatarChange change, bool flagIsOk,
                  SDKFileServer::AvatarsCallBack callBack) {
    UploadAvatarWithNewNetwork("/character/avatar/metadata", std::nullopt, std::nullopt, fields,
                               AvatarReply(CurrentCharacterId(), std::move(change), flagIsOk, std::move(callBack)), {},
                               {});
}

void KeyLog(std::size_t bytes) {
    if (auto uploads = Utils::UploadLogUtil::Instance())
        uploads->UploadCallback("vyn_file_upload", "", "", "", "{fileLength:" + std::to_string(bytes) + "}");
}

}  // namespace

std::string SDKFileServer::EncodeCharacterId(const std::string& characterId) {
    const bool safe = characterId != "." && characterId != ".." &&
                      std::all_of(characterId.begin(), characterId.end(),
                                  [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
    if (safe) return characterId;
    const std::string out = Host::WebRequest::EscapeFormText(characterId);
    return out == "." || out == ".." ? Host::TextUtil::Replace(out, ".", "%2E") : out;
}

std::string SDKFileServer::OldAvatarCachePath() {
    return (fs::path(Host::Folders::TemporaryCache()) / "VynAvatarCache").string();
}

std::string SDKFileServer::AvatarCachePath() {
    return (fs::path(Host::Folders::TemporaryCache()) / "VynAvatarCacheNew").string();
}

std::string SDKFileServer::AvatarCacheFolderName() {
    const std::string id = Host::AppInfo::Identifier();
    return Host::TextUtil::IsNullOrWhiteSpace(id) ? std::string("unknown") : id;
}

void SDKFileServer::UploadFile(const Host::Bytes& file, const V3UploadCallBack& callBack, const std::string&,
                               const V3UploadProgress& uploadProgress, const std::string& dataMime,
                               const std::string& env, FileCheckType checkType, const std::string& dirPrefix,
                               const Providers* checkProviders) {
    UploadFile(file, callBack, uploadProgress, dataMime, env, checkType, dirPrefix, checkProviders);
}

void SDKFileServer::UploadFile(const std::string&, const V3UploadCallBack& callBack, const V3UploadProgress&,
                               const std::string&, const std::string&, FileCheckType, const std::string&,
                               const Providers*) {
    Log(UploadFileFuncObsolete);
    if (callBack) callBack(false, std::string(UploadFileFuncObsolete), Host::Any());
}

void SDKFileServer::UploadImage(const std::string&, FileCheckType, const std::string&, const std::string&,
                                const std::string&, const UploadImageCallBack& callback, const std::string&) {
    Log("FileServer UploadImage is obsolete.");
    if (callback) callback(false, std::string(UploadImageObsolete), std::nullopt);
}

void SDKFileServer::UploadProfile(const Host::Bytes&, const V3UploadCallBack& callBack, const V3UploadProgress&,
                                  const std::string&, FileCheckType, const Providers*, const std::string&) {
    Log("FileServer UploadProfile is obsolete.");
    if (callBack) callBack(false, std::string(UploadProfileObsolete), Host::Any());
}

void SDKFileServer::UploadUserAvatar(const Host::Bytes& file, AvatarsCallBack callBack, V3UploadProgress uploadProgress,
                                     const std::optional<std::string>& dataMime, const Providers* checkProviders) {
    auto change = [file](Avatar& avatar) {
        avatar.UpdateCode(Avatar::HttpSucceed);
        return avatar.SetCustomImageData(file);
    };
    UploadAvatarWithNewNetwork("/character/avatar", file, dataMime, {{"checker", LowerNames(checkProviders)}},
                               AvatarReply(CurrentCharacterId(), std::move(change), false, std::move(callBack)),
                               std::move(uploadProgress), {});
}

void SDKFileServer::UploadSystemAvatar(const std::optional<std::string>& sysAvatar, AvatarsCallBack callBack,
                                       FileCheckType, const Providers*, V3UploadProgress) {
    Fields fields;
    if (sysAvatar) fields.emplace_back("avatar_id", *sysAvatar);
    SendMetadata(
        fields,
        [sysAvatar](Avatar& avatar) {
            avatar.UpdateCode(Avatar::HttpSucceed);
            return avatar.SetAvatarId(sysAvatar, true);
        },
        false, std::move(callBack));
}

void SDKFileServer::UploadSystemAvatarAndFrame(const std::optional<std::string>& sysAvatar,
                                               const std::optional<std::string>& sysAvatarFrame,
                                               AvatarsCallBack callBack, FileCheckType, const Providers*,
                                               V3UploadProgress) {
    Fields fields;
    if (sysAvatar) fields.emplace_back("avatar_id", *sysAvatar);
    if (sysAvatarFrame) fields.emplace_back("avatar_frame_id", *sysAvatarFrame);
    SendMetadata(
        fields,
        [sysAvatar, sysAvatarFrame](Avatar& avatar) {
            avatar.UpdateCode(Avatar::HttpSucceed);
            const bool frame = avatar.SetAvatarFrameId(sysAvatarFrame, false);
            const bool id = avatar.SetAvatarId(sysAvatar, false);
            return frame || id;
        },
        true, std::move(callBack));
}

void SDKFileServer::UploadSystemAvatarFrame(const std::optional<std::string>& sysAvatarFrame, AvatarsCallBack callBack,
                                            FileCheckType, const Providers*, V3UploadProgress) {
    Fields fields;
    if (sysAvatarFrame) fields.emplace_back("avatar_frame_id", *sysAvatarFrame);
    SendMetadata(
        fields,
        [sysAvatarFrame](Avatar& avatar) {
            avatar.UpdateCode(Avatar::HttpSucceed);
            return avatar.SetAvatarFrameId(sysAvatarFrame, true);
        },
        true, std::move(callBack));
}

void SDKFileServer::UploadAvatar(const Host::Bytes& file, V3UploadCallBack callBack, V3UploadProgress uploadProgress,
                                 const std::optional<std::string>& dataMime, FileCheckType checkType,
                                 const Providers* checkProviders) {
    Log("internal UploadAvatar");
    Providers providers = checkProviders ? *checkProviders : Providers();
    if (providers.empty() && checkType == FileCheckType::StrongCheck)
        providers = {FileCheckProvider::Google, FileCheckProvider::Aliyun};
    if (providers.empty() && checkType == FileCheckType::WeakCheck) providers = {FileCheckProvider::Google};
    const std::string mime = dataMime.value_or("");
    const std::string url = WithClientId(ServiceUrl(Names::ServerName::GateWay) + "/character/avatar", true);
    SendUploadRequest(url, file, FileNameOf(mime), mime,
                      {{"checker", LowerNames(&providers)}, {"check_type", Host::Format("{0}", checkType)}},
                      std::move(uploadProgress),
                      [file, callBack = std::move(callBack)](bool success, const std::optional<std::string>& message,
                                                             const Host::Any& data) {
                          const auto dict = Utils::CommonUtil::Object2dict(data);
                          const auto code = dict ? dict->find("code") : decltype(dict->find("code")){};
                          if (dict && code != dict->end() && code->second.is_number_integer() &&
                              code->second.get<std::int64_t>() == Avatar::HttpSucceed) {
                              UpdateAvatarCache(CurrentCharacterId(), [&file](Avatar& avatar) {
                                  avatar.UpdateCode(Avatar::HttpSucceed);
                                  return avatar.SetCustomImageData(file);
                              });
                          }
                          if (callBack) callBack(success, message, data);
                      });
}

void SDKFileServer::UploadCharacterResource(const Host::Bytes& file, V3UploadCallBack callBack,
                                            V3UploadProgress uploadProgress, const std::string& dataMime,
                                            const std::string& dirPrefix, const Providers* checkProviders) {
    const std::string mime = dataMime.empty() ? std::string("image/png") : dataMime;
    KeyLog(file.size());
    SendUploadRequest(WithClientId(ServiceUrl(Names::ServerName::GateWay) + "/character/resource", false), file,
                      FileNameOf(mime), mime, {{"checker", LowerNames(checkProviders)}, {"dir_suffix", dirPrefix}},
                      std::move(uploadProgress), std::move(callBack));
}

void SDKFileServer::UploadChatImage(const Host::Bytes& file, V3UploadCallBack callBack, V3UploadProgress uploadProgress,
                                    const std::string& dataMime, FileCheckType checkType,
                                    const Providers* checkProviders, const std::string& customDir) {
    const std::string mime = dataMime.empty() ? std::string("image/png") : dataMime;
    KeyLog(file.size());
    SendUploadRequest(WithClientId(ServiceUrl(Names::ServerName::Chat) + "/chat/image/upload", false), file,
                      FileNameOf(mime), mime,
                      {{"checker", LowerNames(checkProviders)},
                       {"check_type", Host::Format("{0}", checkType)},
                       {"dir_suffix", customDir}},
                      std::move(uploadProgress), std::move(callBack));
}

void SDKFileServer::UploadChatFile(const Host::Bytes& file, const std::string& dataMime, V3UploadCallBack callBack,
                                   V3UploadProgress uploadProgress, const std::string& customDir,
                                   const Providers* checkProviders) {
    if (dataMime.empty()) {
        Log("UploadChatFile failed.dataMime is null or empty");
        if (callBack) {
            VynThreadMgr::RunInMainThread([callBack = std::move(callBack)] {
                callBack(false, std::string("dataMime is null or empty"), Host::Any());
            });
        }
        return;
    }
    KeyLog(file.size());
    SendUploadRequest(WithClientId(ServiceUrl(Names::ServerName::Chat) + "/chat/file/upload", false), file, "file",
                      dataMime, {{"checker", LowerNames(checkProviders)}, {"dir_suffix", customDir}},
                      std::move(uploadProgress), std::move(callBack));
}

void SDKFileServer::UploadLogFile(const Host::Bytes& file, V3UploadCallBack callBack, const std::string& fileName,
                                  V3UploadProgress uploadProgress, const std::string& dataMime,
                                  const std::string& dirSuffix, const Providers* checkProviders,
                                  const std::vector<UploaderType>* uploaderTypes) {
    const std::string base = ServiceUrl(Names::ServerName::Collector);
    if (base.empty()) {
        Log("SDKFS...UploadLogFile...Collector server url invalid, return");
        if (callBack) callBack(false, std::string("Collector server url invalid"), Host::Any());
        return;
    }
    SendUploadRequest(
        WithClientId(base + "/logfile", false), file, fileName, dataMime,
        {{"checker", LowerNames(checkProviders)}, {"uploader", LowerNames(uploaderTypes)}, {"dir_suffix", dirSuffix}},
        std::move(uploadProgress), std::move(callBack));
}

std::string SDKFileServer::FetchAvatarCacheFilePath(const std::string& characterId, const Avatar* avatar) {
    if (Host::TextUtil::IsNullOrWhiteSpace(characterId)) return {};
    const fs::path folder = fs::path(AvatarCachePath()) / AvatarCacheFolderName();
    const std::string path = (folder / EncodeCharacterId(characterId)).string();
    if (avatar) {
        std::error_code error;
        if (!fs::exists(path, error)) fs::create_directories(folder, error);
        AvatarIOManager::Instance().WriteAvatarToFile(avatar, path);
    }
    return path;
}

bool SDKFileServer::CacheAvatar(const std::string& characterId, const Avatar* avatar) {
    if (!avatar) {
        Log("Fail cache avatar while avatarJson invalid." + characterId);
        return false;
    }
    const std::string path = FetchAvatarCacheFilePath(characterId, avatar);
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

std::shared_ptr<Avatar> SDKFileServer::LoadCachedAvatar(const std::string& characterId) {
    const std::string path = FetchAvatarCacheFilePath(characterId, nullptr);
    std::error_code error;
    if (path.empty() || !fs::exists(path, error)) return nullptr;
    auto avatar = AvatarIOManager::Instance().ReadAvatarFromFile(path);
    if (!avatar) {
        Log("To remove load invalid avatar cache.characterId=" + characterId);
        RemoveCacheAvatar(characterId);
    }
    return avatar;
}

bool SDKFileServer::RemoveCacheAvatar(const std::string& characterId) {
    const std::string path = FetchAvatarCacheFilePath(characterId, nullptr);
    std::error_code error;
    if (path.empty() || !fs::exists(path, error)) {
        Log("Fail remove cache avatar while cacheFilePath invalid." + characterId);
        return false;
    }
    fs::remove(path, error);
    return true;
}

bool SDKFileServer::UpdateAvatarCache(const std::string& characterId, const AvatarChange& change) {
    if (Host::TextUtil::IsNullOrWhiteSpace(characterId) || !change) {
        Log(Host::Format("Fail update avatar cache while args invalid.{0} {1}",
                         characterId.empty() ? -1 : static_cast<long long>(characterId.size()),
                         change ? "True" : "False"));
        return false;
    }
    if (auto avatar = LoadCachedAvatar(characterId)) {
        if (change(*avatar)) CacheAvatar(characterId, avatar.get());
    }
    return true;
}

}  // namespace Vyn
