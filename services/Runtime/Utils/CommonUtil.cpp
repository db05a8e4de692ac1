#include "services/Runtime/Utils/CommonUtil.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "host/base/Base64.h"
#include "host/base/Clock.h"
#include "host/base/Digest.h"
#include "host/base/Format.h"
#include "host/base/Json.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "host/device/AppInfo.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/net/IpAddress.h"
#include "host/net/WebRequest.h"
#include "host/routine/TaskCompletionSource.h"
#include "host/storage/AtomicFile.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn::Utils {

namespace {
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

constexpr const char* kGoogleApiAvailability = "com.google.android.gms.common.GoogleApiAvailability";
// A stored record larger than this is not read.
constexpr std::size_t kMaxRecordBytes = 16u << 20;

// What one running host keeps: whether its heartbeat runs, and the echo-page requests in flight.
struct HostState {
    explicit HostState(Host::EngineContext& /*engine*/) {}
    std::vector<std::unique_ptr<Host::WebRequest>> echoRequests;
};
Host::EngineLocal<HostState> g_state;

void Log(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->Log(message);
}

std::string TextForm(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}
}  // namespace

bool CommonUtil::IsBlank(std::string_view text) {
    return Host::TextUtil::IsNullOrWhiteSpace(text);
}

void CommonUtil::LogInfo(const std::string& line) {
    Log(line);
}

void CommonUtil::LogErrorLine(const std::string& line) {
    if (LogUtil* log = LogUtil::I()) log->LogError(line);
}

std::int64_t CommonUtil::CurrentTimeMillis() {
    return Host::Clock::UtcUnixMilliseconds();
}

std::int64_t CommonUtil::ToUnixMillis(const Host::DateTime& time) {
    return time.ToUniversalTime().ToUnixTimeMilliseconds();
}

bool CommonUtil::IsApiInvokedTooQuick(const std::string& apiName, std::int64_t apiInvokeInterval) {
    try {
        auto slots = GlobalUtil::Slots();
        // The host's real-time clock, not the wall clock: a clock that jumps cannot lock a call out,
        // and tests pass the interval by stepping the host.
        const std::int64_t now = Host::Time::RealtimeMilliseconds();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        auto [it, added] = slots->sApiInvokedTimeCache.try_emplace(apiName, now);
        if (!added && now - it->second <= apiInvokeInterval) return true;
        it->second = now;
        return false;
    } catch (...) {
        return false;
    }
}

std::string CommonUtil::UrlEncode(const std::optional<std::string>& text) {
    if (!text || IsBlank(*text)) return {};
    return PercentEncode(*text, "");
}

std::string CommonUtil::PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~' || (b != 0 && keep.find(c) != std::string_view::npos)) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    return out;
}

std::string CommonUtil::GetMd5(const std::optional<std::string>& text) {
    if (!text) return {};
    return Host::Digest::Md5Hex(*text);
}

std::optional<std::string> CommonUtil::EncodeBase64(const std::optional<std::string>& text,
                                                    std::optional<std::string> def) {
    if (!text) return def;
    return Host::Base64::Encode(*text);
}

std::optional<std::string> CommonUtil::DecodeBase64(const std::optional<std::string>& text,
                                                    std::optional<std::string> def) {
    if (!text) return def;
    const auto bytes = Host::Base64::Decode(*text);
    if (!bytes) return def;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> CommonUtil::ParsePriceNumber(const std::optional<std::string>& price) {
    if (!price) return std::nullopt;
    const auto digit = price->find_first_of("0123456789");
    if (digit == std::string::npos || digit == 0) return price;
    return price->substr(digit);
}

std::optional<CommonUtil::Dict> CommonUtil::String2dict(const std::optional<std::string>& text,
                                                        std::optional<Dict> def) {
    if (!text || IsBlank(*text)) return def;
    const auto parsed = Host::ParseJson(*text);
    if (!parsed) {
        Host::Log::Info("String2dict: the text is not JSON");
        return def;
    }
    if (!parsed->is_object()) return std::nullopt;
    return parsed->get<Dict>();
}

std::optional<CommonUtil::Dict> CommonUtil::Object2dict(const Host::Any& object, std::optional<Dict> def) {
    try {
        if (!object.has_value()) return def;
        if (const auto* text = Host::As<std::string>(object)) return String2dict(*text, def);
        if (const auto* map = Host::As<Dict>(object)) return *map;
        if (const auto* dict = Host::As<DictObject>(object)) return Dict(*dict);
        // Values with a text form: that text read as JSON.
        if (const auto* n = Host::As<int>(object)) return String2dict(std::to_string(*n), def);
        if (const auto* n = Host::As<std::int64_t>(object)) return String2dict(std::to_string(*n), def);
        if (const auto* n = Host::As<double>(object)) return String2dict(nlohmann::json(*n).dump(), def);
        if (const auto* b = Host::As<bool>(object)) return String2dict(*b ? "True" : "False", def);
        if (const auto* j = Host::As<nlohmann::json>(object))
            return j->is_string() ? String2dict(j->get<std::string>(), def) : String2dict(j->dump(), def);
    } catch (...) {
    }
    return def;
}

std::optional<CommonUtil::List> CommonUtil::String2List(const std::optional<std::string>& text,
                                                        std::optional<List> def) {
    if (!text || IsBlank(*text)) return std::nullopt;
    try {
        const auto parsed = Utils::ReadReply(*text);
        if (!parsed.is_array()) return std::nullopt;
        return parsed.get<List>();
    } catch (const std::exception& e) {
        LogErrorLine("Exception string2list.e=" + std::string(e.what()) + " text=" + *text);
        return def;
    }
}

std::optional<CommonUtil::Dict> CommonUtil::DictStr2Obj(const std::optional<StringDict>& map) {
    if (!map) return std::nullopt;
    Dict out;
    for (const auto& [key, value] : *map) out.emplace(key, value);
    return out;
}

std::optional<CommonUtil::StringDict> CommonUtil::DictObj2Str(const std::optional<Dict>& map) {
    if (!map) return std::nullopt;
    StringDict out;
    for (const auto& [key, value] : *map) out.emplace(key, TextForm(value));
    return out;
}

std::int32_t CommonUtil::ConvertServerCode(std::int32_t /*code*/) {
    return Codes::CODE_FAIL;
}

bool CommonUtil::WriteText(const std::string& text, const std::string& filePath) {
    std::string error;
    if (Host::WriteFileAtomically(filePath, text, &error)) return true;
    LogErrorLine("Exception serialize object into path. " + error + " path=" + filePath);
    return false;
}

std::optional<std::string> CommonUtil::ReadText(const std::string& filePath) {
    std::error_code ec;
    if (IsBlank(filePath) || !std::filesystem::exists(filePath, ec)) {
        LogInfo("Fail deserialize object from path while path NOT EXIST.filePath=" + filePath);
        return std::nullopt;
    }
    std::string error;
    auto text = Host::ReadWholeFile(filePath, kMaxRecordBytes, &error);
    if (!text) LogErrorLine("Exception deserialize object from path. " + error + "  path=" + filePath);
    return text;
}

JavaObject CommonUtil::GetAndroidCurrentActivity() {
    try {
        return JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
    } catch (const std::exception& e) {
        Host::Log::Warning(Host::Format("Exception get android current activity.{0}", e.what()));
    }
    return {};
}

JavaObject CommonUtil::ConvertList2AndroidArrayList(
    const std::optional<std::vector<std::optional<std::string>>>& list) {
    if (!list) return {};
    try {
        JavaObject array("java.util.ArrayList");
        for (const auto& text : *list) array.Call<bool>("add", text.value_or(std::string()));
        return array;
    } catch (const std::exception& e) {
        Host::Log::Warning("Exception convert list to android ArrayList.e=" + std::string(e.what()));
    }
    return {};
}

std::string CommonUtil::GetBundleId() {
    // The app's identifier as the host reports it ("" when it cannot be read).
    try {
        return Host::AppInfo::Identifier();
    } catch (...) {
        return {};
    }
}

Login::Platform CommonUtil::GetPlatformFromType(std::string_view text) {
    if (IsBlank(text)) return Login::Platform::Unknown;
    const std::string wanted = Host::TextUtil::ToLowerInvariant(text);
    for (const Login::Platform platform : Login::kPlatforms)
        if (Host::TextUtil::ToLowerInvariant(Host::Format("{0}", platform)) == wanted) return platform;
    return Login::Platform::Unknown;
}

bool CommonUtil::isGooglePlayServicesAvailable(const JavaObject& activity) {
    try {
        const bool check = GlobalUtil::Slots()->sGooglePlayServiceCheck.Get();
        Log(std::string("VYN=>GPay isGooglePlayServicesAvailable check:") + (check ? "True" : "False"));
        if (!check) {
            Log("VYN=>GPay isGooglePlayServicesAvailable...not check, return true");
            return true;
        }
        const JavaObject availability = JavaClass(kGoogleApiAvailability).CallStatic<JavaObject>("getInstance");
        const auto code = availability.Call<std::int32_t>("isGooglePlayServicesAvailable", activity);
        if (code == 0) {
            Log("VYN=>GPay isGooglePlayServicesAvailable...2...true");
            return true;
        }
        if (availability.Call<bool>("isUserResolvableError", code)) {
            Log("VYN=>GPay isGooglePlayServicesAvailable...false resultCode:" + std::to_string(code));
            availability
                .Call<JavaObject>("getErrorDialog", activity, code, std::int32_t{kGooglePlayErrorDialogRequestCode})
                .Call("show");
            return false;
        }
        Log("VYN=>GPay isGooglePlayServicesAvailable... 1...true");
        return true;
    } catch (const std::exception& e) {
        Log("VYN=>GPay isGooglePlayServicesAvailable ex:" + std::string(e.what()));
    }
    return true;
}

std::string CommonUtil::GetIP() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return {};
    std::string address;
    for (addrinfo* entry = found; entry && address.empty(); entry = entry->ai_next) {
        if (entry->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) address = text;
    }
    freeaddrinfo(found);
    return address;
}

std::string CommonUtil::ReadEchoPage(std::string_view body) {
    // The first "<h2>...</h2>" on one line, shortest first; both tags taken out of it.
    for (std::size_t open = body.find("<h2>"); open != std::string_view::npos; open = body.find("<h2>", open + 1)) {
        const std::size_t close = body.find("</h2>", open + 4);
        if (close == std::string_view::npos) return {};
        std::string match(body.substr(open, close + 5 - open));
        if (match.find('\n') != std::string::npos) continue;
        for (const std::string_view tag : {std::string_view("<h2>"), std::string_view("</h2>")})
            for (std::size_t at = match.find(tag); at != std::string::npos; at = match.find(tag, at))
                match.erase(at, tag.size());
        // The page is outside input: an error or captive-portal page shows other text there, and
        // the callers want an address or nothing.
        std::string address = Host::TextUtil::Trim(match);
        return Host::IpAddress::TryParse(address) ? address : std::string();
    }
    return {};
}

Host::Task<std::string> CommonUtil::GetCommunalIP() {
    HOST_MAIN_THREAD_ONLY("CommonUtil::GetCommunalIP");
    Host::TaskCompletionSource<std::string> done;
    HostState* state = g_state.Get();
    if (!state) {
        done.TrySetResult(std::string());
        return done.Task();
    }
    const std::string echoUrl = VynSettings::Current()->addressEchoUrl;
    if (VynSettings::IsPlaceholder(echoUrl)) {
        done.TrySetResult(std::string());
        return done.Task();
    }
    std::erase_if(state->echoRequests, [](const auto& request) { return request->IsDone(); });
    // A plain GET: no credentials of this machine or its user go to the public page.
    auto request = Host::WebRequest::Get(echoUrl);
    request->SetMaxBodyBytes(kEchoPageMaxBytes);
    request->SetCompleted([done](Host::WebRequest& finished) mutable {
        if (finished.State() != Host::WebRequestState::Finished || !finished.IsSuccess()) {
            done.TrySetResult(std::string());
            return;
        }
        done.TrySetResult(ReadEchoPage(finished.Text()));
    });
    request->Send();
    state->echoRequests.push_back(std::move(request));
    return done.Task();
}

std::string CommonUtil::GenerateTargetString() {
    return VynSettings::Current()->fileNamePrefix;
}

std::string CommonUtil::GenerateLowTargetString() {
    return VynSettings::Current()->deviceIdPrefix;
}

std::string CommonUtil::GenerateFullTargetString() {
    return VynSettings::Current()->chatDomainWord;
}

}  // namespace Vyn::Utils
