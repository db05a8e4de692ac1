#include "services/Runtime/Core/HotUpdateLoader.h"

#include <filesystem>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/CodeHistory.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Core/HotUpdatePackage.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {

using VersionInfo = HotUpdateResVersionManager::VersionInfo;

struct Holder {
    explicit Holder(Host::EngineContext&) {}
    std::shared_ptr<HotUpdateLoader> loader = std::make_shared<HotUpdateLoader>();
    // Whether this run's first check has read the version file.
    bool versionRead = false;
};
Host::EngineLocal<Holder> g_holder;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

std::size_t MaxBytes() {
    const auto settings = Utils::VynSettings::Current();
    return settings ? settings->hotUpdateMaxBytes : HotUpdatePackage::kDefaultMaxBytes;
}

void TrustServicesAuthority(Host::WebRequest& request) {
    if (const ServicesFile* services = ServicesFile::Current())
        if (auto ca = services->Get("ca_file"); ca && !ca->empty()) request.SetExtraCaFile(*ca);
}

// Sends `request` and waits for its end; throws with its error unless a response arrived.
Host::Task<> Run(std::shared_ptr<Host::WebRequest> request) {
    request->Send();
    auto done = Host::WaitForAsync(request);
    co_await done;
    if (request->State() != Host::WebRequestState::Finished) {
        const std::string error = request->Error();
        throw std::runtime_error(error.empty() ? Host::Format("the request ended {0}", request->State()) : error);
    }
}

// The first value of the response header `name` (compared without case), none when absent.
std::optional<std::string> FirstHeader(const Host::WebRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.ResponseHeaders())
        if (Host::TextUtil::ToLowerAscii(key) == name) return value;
    return std::nullopt;
}

}  // namespace

HotUpdateLoader* HotUpdateLoader::Instance() {
    Holder* holder = g_holder.Get();
    return holder ? holder->loader.get() : nullptr;
}

HotUpdateLoader::HotUpdateLoader() : UpdateDllPath(Host::Folders::Persistent() + "/vyn/hotupdate") {}

std::string HotUpdateLoader::RequestVersion(const std::string& version) {
    if (version.size() >= 3 && (version[0] == 'v' || version[0] == 'V')) return Host::TextUtil::Trim(version.substr(1));
    return version;
}

std::string HotUpdateLoader::PackagePath() const {
    return (std::filesystem::path(UpdateDllPath) / kPackageFileName).string();
}

std::string HotUpdateLoader::SignaturePath() const {
    return (std::filesystem::path(UpdateDllPath) / HotUpdatePackage::kSignatureName).string();
}

std::string HotUpdateLoader::HistoryPath() const {
    return (std::filesystem::path(UpdateDllPath) / HotUpdatePackage::kHistoryName).string();
}

Host::Task<bool> HotUpdateLoader::LoadLocalDll() {
    const auto self = shared_from_this();
    try {
        HotUpdatePackage::RemoveInterruptedWrites(UpdateDllPath, HotUpdateResVersionManager::VersionFilePath());
        const std::string path = PackagePath();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            auto origin = LoadOriginDll();
            co_await origin;
            co_return false;
        }
        auto read = ReadFileBytesAsync(path);
        std::optional<Host::Bytes> bytes = co_await read;
        if (!bytes || bytes->empty()) {
            Log("HotUpdateLoader Local load.ReadFileBytesAsync form " + UpdateDllPath + " is null.");
            auto origin = LoadOriginDll();
            co_await origin;
            co_return false;
        }
        const std::string signaturePath = SignaturePath();
        auto readSignature = Host::RunOnPool([signaturePath] {
            std::error_code missing;
            return std::filesystem::exists(signaturePath, missing) ? HotUpdatePackage::ReadFile(signaturePath, 1024)
                                                                   : Host::Bytes();
        });
        const Host::Bytes signature = co_await readSignature;
        // The bytes checked are the bytes loaded: the file is not read again.
        if (const std::string why = HotUpdatePackage::Verify(*bytes, signature); !why.empty()) {
            LogError("HotUpdateLoader Signature check failed: " + why);
            co_return false;
        }
        Log("HotUpdateLoader Local update found. Loading...");
        auto load = LoadAssemblyAsync(std::move(*bytes));
        const std::shared_ptr<Host::CodePackage> package = co_await load;
        if (!package) co_return false;
        Log("HotUpdateLoader updateAssembly Loading success.");
        InvokeHotUpdateMethod(package);
        co_return true;
    } catch (...) {
        Log("HotUpdateLoader LoadLocalDll error: " + Host::CaughtException::Current().message);
    }
    co_return false;
}

Host::Task<bool> HotUpdateLoader::LoadOriginDll() {
    const auto self = shared_from_this();
    const std::shared_ptr<IHotUpdateOriginLoader> origin = OriginLoader;
    if (!origin) {
        LogError("HotUpdateLoader Local load. OriginLoader is null.");
        co_return false;
    }
    auto get = origin->GetOriginDllBytes();
    const std::optional<Host::Bytes> bytes = co_await get;
    if (!bytes || bytes->empty()) {
        LogError("HotUpdateLoader Local load. OriginLoader.GetOriginDllBytes() is null.");
        co_return false;
    }
    // The app's own package runs only with a signature, like every other.
    auto getSignature = origin->GetOriginDllSignature();
    const std::optional<Host::Bytes> signature = co_await getSignature;
    if (const std::string why = HotUpdatePackage::Verify(*bytes, signature.value_or(Host::Bytes())); !why.empty()) {
        LogError("HotUpdateLoader Signature check failed for the origin package: " + why);
        co_return false;
    }
    Log("HotUpdateLoader Local update found. Loading...");
    auto load = LoadAssemblyAsync(*bytes);
    const std::shared_ptr<Host::CodePackage> package = co_await load;
    if (!package) co_return false;
    Log("HotUpdateLoader updateAssembly Loading success.");
    InvokeHotUpdateMethod(package);
    co_return true;
}

Host::Task<std::shared_ptr<Host::CodePackage>> HotUpdateLoader::LoadAssemblyAsync(Host::Bytes dllBytes) {
    if (dllBytes.empty()) {
        Log("HotUpdateLoader Error loading assembly,dllBytes is null or length is 0");
        co_return nullptr;
    }
    try {
        auto load = Host::RunOnPool([bytes = std::move(dllBytes)] {
            std::string error;
            auto package = Host::CodePackage::Load(bytes, &error);
            if (!package) throw std::runtime_error(error);
            return package;
        });
        std::shared_ptr<Host::CodePackage> package = co_await load;
        co_return package;
    } catch (...) {
        LogError("HotUpdateLoader Error loading assembly: " + Host::CaughtException::Current().message);
    }
    co_return nullptr;
}

void HotUpdateLoader::InvokeHotUpdateMethod(const std::shared_ptr<Host::CodePackage>& updateAssembly) {
    Log("HotUpdateLoader InvokeHotUpdateMethod Start.");
    try {
        if (!updateAssembly) return;
        if (const Host::CodePackage::Method start = updateAssembly->Find(kEntryType, kEntryMethod)) start();
    } catch (...) {
        LogError("HotUpdateLoader Error invoking hot update method: " + Host::CaughtException::Current().message);
    }
}

Host::Task<std::optional<Host::Bytes>> HotUpdateLoader::ReadFileBytesAsync(std::string filePath) {
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) {
        Log("HotUpdateLoader File not found: " + filePath);
        co_return std::nullopt;
    }
    auto read = Host::RunOnPool([filePath, cap = MaxBytes()] { return HotUpdatePackage::ReadFile(filePath, cap); });
    Host::Bytes bytes = co_await read;
    co_return bytes;
}

Host::Task<> HotUpdateLoader::WriteAllBytesAsync(std::string filePath, Host::Bytes bytes) {
    auto write = Host::RunOnPool(
        [filePath, bytes = std::move(bytes)] { HotUpdatePackage::WriteFileAtomically(filePath, bytes); });
    co_await write;
}

Host::Task<bool> HotUpdateLoader::SlientDownloadDll() {
    const auto self = shared_from_this();
    if (!VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false)) {
        Log(std::string("HotUpdateLoader SlientDownloadDll failed. ") + VynSwitch::Key_HotUpdate + " is false");
        co_return false;
    }
    try {
        const std::string version = RequestVersion(V3SDKManager::Version);
        Holder* holder = g_holder.Get();
        if (holder && !holder->versionRead) {
            holder->versionRead = true;
            auto current = HotUpdateResVersionManager::GetCurrentResourceVersionAsync();
            _hotupdateResVersion = co_await current;
        }
        auto check = CheckServerNewestUpdate(version);
        const std::optional<VersionInfo> server = co_await check;
        if (!server || server->Version.value_or("").empty()) {
            Log("HotUpdateLoader CheckServerNewestUpdate.serverVersionInfo is null not need update.");
            co_return false;
        }
        const std::string url = server->GetDownloadUrl();
        if (url.empty()) {
            Log("HotUpdateLoader CheckServerNewestUpdate failed.downloadUrl is empty.");
            co_return false;
        }
        const std::optional<std::string> recorded =
            _hotupdateResVersion ? _hotupdateResVersion->Version : std::optional<std::string>();
        if (recorded == server->Version) {
            Log("HotUpdateLoader No update needed.");
            co_return true;
        }
        const auto settings = Utils::VynSettings::Current();
        if (recorded && HotUpdateResVersionManager::CompareVersions(*server->Version, *recorded) < 0 &&
            !(settings && settings->hotUpdateAllowDowngrade)) {
            LogError("HotUpdateLoader Update refused: version " + *server->Version +
                     " is older than the installed version " + *recorded + "; the installed package stays.");
            co_return false;
        }
        Log("HotUpdateLoader Update available. Downloading...");
        auto download = DownloadUpdate(url, *server->Version);
        const bool stored = co_await download;
        if (!stored) co_return false;
        Log("HotUpdateLoader Update downloaded success...");
        co_return true;
    } catch (...) {
        Log("HotUpdateLoader CheckCanLoadDllSelf error: " + Host::CaughtException::Current().message);
    }
    co_return false;
}

Host::Task<std::optional<VersionInfo>> HotUpdateLoader::CheckServerNewestUpdate(std::string sdkVersion) {
    const SDKAppInfo info = SDKAppInfo::Current().value_or(SDKAppInfo{});
    // The values go as they are: they are the app's own words and the platform's device id.
    const std::string url = info.NameAddress + "/sdkhotupdate?client_id=" + info.GameId + ":" + info.GameVersion +
                            "&game_id=" + info.GameId + "&os=" + Foundation::PlatformName() +
                            "&device_id=" + Host::SystemInfo::DeviceUniqueIdentifier() + "&sdk_version=" + sdkVersion;
    std::shared_ptr<Host::WebRequest> request = Host::WebRequest::Get(url);
    request->SetTimeout(kCheckTimeoutSeconds);
    request->SetMaxBodyBytes(HotUpdateResVersionManager::kMaxTextBytes);
    TrustServicesAuthority(*request);
    auto run = Run(request);
    co_await run;
    const long status = request->ResponseCode();
    if (status < 200 || status > 299) {
        Log(Host::Format("HotUpdateLoader Update check failed. Status code: {0}", status));
        co_return std::nullopt;
    }
    co_return HotUpdateResVersionManager::Read(request->Text());
}

Host::Task<bool> HotUpdateLoader::DownloadUpdate(std::string downloadUrl, std::string resVersion) {
    const auto self = shared_from_this();
    try {
        const auto settings = Utils::VynSettings::Current();
        const std::size_t maxBytes = settings ? settings->hotUpdateMaxBytes : HotUpdatePackage::kDefaultMaxBytes;
        std::shared_ptr<Host::WebRequest> request = Host::WebRequest::Get(downloadUrl);
        // The body is gathered here, capped, so that it can go to the pool without a copy.
        auto body = std::make_shared<std::string>();
        request->SetBodyHandler([body, maxBytes](std::span<const std::uint8_t> chunk) {
            if (body->size() + chunk.size() > maxBytes) return false;
            body->append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
            return true;
        });
        request->SetMaxBodyBytes(maxBytes);
        request->SetTimeout(settings ? settings->hotUpdateDownloadTimeoutSeconds : 600);
        TrustServicesAuthority(*request);
        auto run = Run(request);
        co_await run;
        const long status = request->ResponseCode();
        if (status < 200 || status > 299) {
            Log(Host::Format("HotUpdateLoader Download failed. Status code: {0}", status));
            co_return false;
        }
        std::optional<std::string> expected = FirstHeader(*request, "x-amz-meta-md5");
        if (!expected) expected = FirstHeader(*request, "x-oss-meta-md5");
        if (!expected) {
            Log("HotUpdateLoader MD5 header not found in response");
            co_return false;
        }
        if (body->empty()) {
            Log("HotUpdateLoader Download failed. content length is 0");
            co_return false;
        }
        auto checking = Host::RunOnPool([body, md5 = *expected, maxBytes, key = HotUpdatePackage::PublicKeyText()] {
            return HotUpdatePackage::Check(*body, md5, maxBytes, key);
        });
        HotUpdateCheck checked = co_await checking;
        if (checked.actualMd5 != *expected) {
            Log("HotUpdateLoader MD5 mismatch. Expected: " + *expected + ", Actual: " + checked.actualMd5);
            co_return false;
        }
        if (checked.refusal == HotUpdatePackage::Refusal::NoCodeEntry) {
            Log("HotUpdateLoader No files found in the ZIP archive");
            co_return false;
        }
        if (!checked.package) throw std::runtime_error(checked.archiveError);
        if (!checked.signatureError.empty()) {
            LogError("HotUpdateLoader Signature check failed: " + checked.signatureError);
            co_return false;
        }
        // The history first, then the package, then its signature, then the version: a crash in
        // between leaves a pair that fails its check (not loaded) and an old version (downloaded
        // again), and the package replaced stays refused.
        const std::string packagePath = PackagePath();
        const std::string signaturePath = SignaturePath();
        const std::string historyPath = HistoryPath();
        auto store = Host::RunOnPool([packagePath, signaturePath, historyPath, maxBytes,
                                      package = std::move(*checked.package)]() -> std::string {
            std::string error;
            std::optional<Host::CodeHistory> history = Host::CodeHistory::Load(historyPath, &error);
            if (!history) throw std::runtime_error("the package history cannot be read: " + error);
            const std::string digest = Host::CodeHistory::DigestOf(package.code);
            std::optional<std::string> installed = history->Installed(HotUpdatePackage::kHistoryKey);
            std::error_code missing;
            if (!installed && std::filesystem::exists(packagePath, missing))
                installed = Host::CodeHistory::DigestOf(HotUpdatePackage::ReadFile(packagePath, maxBytes));
            if (digest != installed && history->IsReplaced(digest))
                return "the package is one that a later package replaced";
            if (installed) history->Install(HotUpdatePackage::kHistoryKey, *installed);
            history->Install(HotUpdatePackage::kHistoryKey, digest);
            if (!history->Save(historyPath, &error))
                throw std::runtime_error("the package history cannot be written: " + error);
            HotUpdatePackage::WriteFileAtomically(packagePath, package.code);
            HotUpdatePackage::WriteFileAtomically(signaturePath, package.signature);
            return {};
        });
        if (const std::string refusal = co_await store; !refusal.empty()) {
            LogError("HotUpdateLoader Update refused: " + refusal + "; the installed package stays.");
            co_return false;
        }
        auto save = HotUpdateResVersionManager::SaveResourceVersionAsync(resVersion);
        co_await save;
        Log("HotUpdateLoader Update downloaded successfully: " + packagePath);
        co_return true;
    } catch (...) {
        Log("HotUpdateLoader Error downloading update: " + Host::CaughtException::Current().message);
    }
    co_return false;
}

}  // namespace Vyn
