// The file server's download side: images by address, a character's avatar through its cache, the
// address of a character's permanent files, the cache bucket of avatar addresses and the expiry the
// server's cache headers give.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Whole seconds: the integer division drops the rest, so 1999 ms gives 1. Expiry times and address
// buckets in this code use the same unit.
std::int64_t NowSeconds() {
    return Host::Clock::UtcUnixMilliseconds() / 1000;
}

// Gives -1 when the app info or its file server configuration is not there.
// ParseExpireTimeFromHeader treats that like a configured 0: no usable duration.
std::int64_t ConfiguredDuration() {
    const auto info = SDKAppInfo::Current();
    return info && info->FileServerConfig ? info->FileServerConfig->AvatarExpireDuration : -1;
}

// "ddd, dd MMM yyyy HH:mm:ss GMT" as Unix seconds; throws for any other text.
std::int64_t ParseHttpDate(const std::string& text) {
    static constexpr std::array<const char*, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // %3c writes three characters and no terminator. The fourth, zeroed element ends each string,
    // which the comparison in known relies on.
    char day[4] = {}, month[4] = {};
    int dd = 0, yyyy = 0, hh = 0, mm = 0, ss = 0, used = 0;
    // sscanf returns 7 as soon as the seconds are read, even if " GMT" does not follow, and %n is
    // not counted in that result. used stays 0 unless the literal matched, so the test for 29 is
    // what proves the whole text was consumed.
    if (text.size() != 29 ||
        std::sscanf(text.c_str(), "%3c, %2d %3c %4d %2d:%2d:%2d GMT%n", day, &dd, month, &yyyy, &hh, &mm, &ss, &used) !=
            7 ||
        used != 29)
        throw std::runtime_error("String '" + text + "' was not recognized as a valid DateTime.");
    const auto known = [](const auto& names, const char* name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (std::string(names[i]) == name) return static_cast<int>(i);
        return -1;
    };
    // An unknown month gives -1 and so month 0 below. Building such a date is allowed; its ok() is
    // false, and the check after it throws.
    const int monthIndex = known(kMonths, month);
    const std::chrono::year_month_day date{std::chrono::year(yyyy), std::chrono::month(monthIndex + 1),
                                           std::chrono::day(static_cast<unsigned>(dd))};
    // ok() refuses days the calendar does not have, such as 31 Feb, and must come before the
    // conversion to sys_days. The day name has to be one of the seven but takes no part in the
    // result.
    if (known(kDays, day) < 0 || monthIndex < 0 || !date.ok() || hh > 23 || mm > 59 || ss > 59)
        throw std::runtime_error("String '" + text + "' was not recognized as a valid DateTime.");
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    // "Fri, 02 Jan 1970 01:00:00 GMT" is 1 day and 1 hour after the epoch: 86400 + 3600 = 90000.
    // Widening days first keeps the product in 64 bits.
    return static_cast<std::int64_t>(days) * 86400 + hh * 3600 + mm * 60 + ss;
}

// The record as the log lines show it.
std::string AvatarJson(const Avatar& avatar) {
    // An absent value is shown as JSON null, which keeps it apart from an empty string in the log.
    const auto text = [](const std::optional<std::string>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json();
    };
    // The image bytes go in as Base64, because a JSON string has to be valid text and raw bytes
    // need not be.
    return nlohmann::json{{"HttpNotFound", avatar.HttpNotFound},
                          {"code", avatar.code},
                          {"url", text(avatar.url)},
                          {"avatarId", text(avatar.avatarId)},
                          {"avatarFrameId", text(avatar.avatarFrameId)},
                          {"data", avatar.data ? nlohmann::json(Host::Base64::Encode(*avatar.data)) : nlohmann::json()},
                          {"CacheExpiryTimeSec", avatar.CacheExpiryTimeSec},
                          {"Region", avatar.Region}}
        .dump();
}

// GetHttpHeaderValue answers "" both for a missing header and for an empty one. This turns both
// into "no value" for the optional fields of the avatar record.
std::optional<std::string> NonEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

void SDKFileServer::DownloadImage(const std::string& url, DownloadCallBack callback) {
    if (url.empty()) {
        Log("SDKFS...DownloadImage...image url invalid, return");
        // The refusal is handed to RunInMainThread with the callback moved into the task, so the
        // task owns it after this method has returned.
        VynThreadMgr::RunInMainThread([callback = std::move(callback)] {
            if (callback) callback(false, std::string("Url is empty."), std::nullopt);
        });
        return;
    }
    Log("SDKFS...DownloadImage url:" + Network::Http::RedactedUrl(url));
    try {
        // An exception thrown while the request is being started ends in the handler below as a
        // log line and does not reach the caller.
        SDKCore::GetWithDownloadData(url, std::move(callback), {}, {}, {}, true);
    } catch (const std::exception& e) {
        Log(Host::Format("SDKFS...DownloadImage ex:{0}", e.what()));
    }
}

// Answers from the cached record while that is fresh and of the same region, otherwise requests
// the avatar from the file server and caches the answer if it qualifies. A cached answer, and the
// refusal for an address that cannot be built, call callBack before this method returns.
void SDKFileServer::DownloadAvatar(const std::string& characterId, std::int32_t region, AvatarCallBack callBack) {
    if (auto cached = LoadCachedAvatar(characterId)) {
        const std::int64_t now = NowSeconds();
        const std::int64_t expiry = cached->CacheExpiryTimeSec;
        // The entry is valid up to, not including, its expiry second: with expiry 93600 it serves
        // at 93599 and is passed over at 93600. Values below 1 count as no expiry. An entry passed
        // over is logged and not removed here.
        if (cached->Region == region && expiry >= 1 && now < expiry) {
            if (callBack) callBack(true, Codes::CODE_SUCCEED, "From cached.", cached);
            return;
        }
        if (cached->Region != region)
            Log(Host::Format("Ignore download other region avatar's cache.current={0} region={1} {2}", cached->Region,
                             region, AvatarJson(*cached)));
        else
            Log(Host::Format("Ignore download expiry time avatar's cache.{0} {1} {2}", now - expiry, expiry,
                             AvatarJson(*cached)));
    }
    // The empty default is what makes failure visible: a missing game id or character id comes
    // back as "".
    std::string url = GenerateFilePathPrefix(region, Type::AVATAR, characterId, "");
    if (url.empty()) {
        Log("Fail download avatar while generate file path invalid.");
        if (callBack) callBack(false, Codes::CODE_FAIL, "Generate file path invalid.", nullptr);
        return;
    }
    // The timestamp keeps one value for a whole time bucket, so repeated requests within it use
    // the identical address and the next bucket changes it. The separator depends on whether the
    // address already has a query.
    url += url.find('?') == std::string::npos ? "?" : "&";
    url += "vynTimestamp=" + std::to_string(GetRandomTimeStamp());
    Log("Download avatar from path. characterId=" + characterId + " url=" + Network::Http::RedactedUrl(url));
    // Everything is captured by value, since the answer may arrive after this call and its
    // parameters are gone.
    auto answer = [characterId, region, url,
                   callBack = std::move(callBack)](std::shared_ptr<Network::Http::VynHttpResponse> response) {
        // A failure made on the client side carries no HTTP status: nothing of the server to keep.
        if (!response || response->HttpCode == Network::Http::VynHttpManager::HttpCodeNone) {
            const std::string message = response && response->Message ? *response->Message : "No response.";
            Log("Fail download avatar while no response arrived." + message);
            if (callBack) callBack(false, Codes::CODE_FAIL, message, nullptr);
            return;
        }
        const Network::Http::ObjectMap* headers = response->GetHeaders() ? &*response->GetHeaders() : nullptr;
        const auto lists = response->GetHeadersList();
        Log("Download avatar response headers: " + (lists ? nlohmann::json(*lists).dump() : std::string("null")));
        // The avatar and frame ids travel as object metadata, and the header prefix depends on the
        // region asked for: x-oss-meta for the domestic one, x-amz-meta for the others.
        const bool domestic = region == Region::DOMESTIC;
        auto avatar = std::make_shared<Avatar>();
        avatar->code = response->HttpCode;
        avatar->url = url;
        avatar->avatarId =
            NonEmpty(GetHttpHeaderValue(headers, domestic ? "x-oss-meta-sys-avatar-id" : "x-amz-meta-sys-avatar-id"));
        avatar->avatarFrameId = NonEmpty(GetHttpHeaderValue(
            headers, domestic ? "x-oss-meta-sys-avatar-frame-id" : "x-amz-meta-sys-avatar-frame-id"));
        avatar->data = response->Data;
        // The default of -1 is below 1, so unusable headers lead to the fallback inside the parser
        // and the record gets a time ahead of now.
        avatar->CacheExpiryTimeSec = ParseExpireTimeFromHeader(headers, -1);
        avatar->Region = region;
        // With an empty characterId the address is that of the logged-in character, but the record
        // is not cached, as the caller gave no id to file it under. Caching comes before the
        // callback, so a callback that asks again already follows the write.
        if (!Host::TextUtil::IsNullOrWhiteSpace(characterId) && avatar->IsCanCache())
            CacheAvatar(characterId, avatar.get());
        // True means that the server answered, whatever its HTTP status. A 404 arrives here too,
        // with the status in avatar->code.
        if (callBack) callBack(true, Codes::CODE_SUCCEED, response->Message.value_or(""), avatar);
    };
    Network::Http::VynHttpManager::Instance().VynRequest(url, SDKCore::Method::Get, Host::Any(), Host::Any(),
                                                         std::move(answer), {}, {}, "", false);
}

// Builds base/GameId[-beta|-dev]/encoded character/permanent[/type]. def is returned as it is when
// the game id or the character id is missing, so callers choose how failure looks.
std::string SDKFileServer::GenerateFilePathPrefix(std::int32_t region, const std::string& type,
                                                  const std::string& characterId, const std::string& def) {
    Names& names = Names::SharedInstance();
    // A configured TheFastCdnUrl wins over the region; only when it is blank does the region pick
    // the server.
    std::string base = names.TheFastCdnUrl;
    if (Host::TextUtil::IsNullOrWhiteSpace(base))
        base = names.GetServerUrl(region == Region::DOMESTIC ? Names::ServerName::FileServerCN
                                                             : Names::ServerName::FileServerEN);
    Log("the final file server address is: " + base);
    const auto info = SDKAppInfo::Current();
    if (!info || Host::TextUtil::IsNullOrWhiteSpace(info->GameId)) {
        Log("Fail generate file path prefix while game id is null.Please check SDK init?");
        return def;
    }
    std::string character = characterId;
    // Only an empty id is replaced by the logged-in character's. One made of spaces is kept and
    // then refused by the check below.
    if (character.empty()) {
        V3SDKManager* hub = V3SDKManager::Instance();
        character = hub ? hub->CharacterInfo().CharacterId : std::string();
    }
    if (Host::TextUtil::IsNullOrWhiteSpace(character)) {
        Log("Fail generate file path prefix while character id is null.Please check SDK login?");
        return def;
    }
    std::string out = base;
    // The base may be configured with or without its closing slash; either way one separates it
    // from the game id.
    if (!out.ends_with("/")) out += "/";
    out += info->GameId;
    if (info->Env == Names::Env::beta) out += "-beta";
    if (info->Env == Names::Env::dev) out += "-dev";
    out += "/" + EncodeCharacterId(character) + "/permanent";
    if (!type.empty()) out += "/" + type;
    return out;
}

std::string SDKFileServer::GenerateUploadPath(std::int32_t region, const std::optional<std::string>& customName,
                                              const std::string& def) {
    V3SDKManager* hub = V3SDKManager::Instance();
    const std::string character = hub ? hub->CharacterInfo().CharacterId : std::string();
    if (Host::TextUtil::IsNullOrWhiteSpace(character)) {
        Log("Fail generate upload path while character id is null.Please check SDK login?");
        return def;
    }
    // No name and a name of spaces both become "", and the path then ends in "/".
    const std::string name = Host::TextUtil::Trim(customName.value_or(""));
    const std::string prefix = GenerateFilePathPrefix(region, Type::NORMAL, character, def);
    // "a.png" and "/a.png" give the same path.
    return prefix + (name.starts_with("/") ? name : "/" + name);
}

// Gives the start of the current time bucket, so calls within one bucket agree. The bucket is
// AvatarExpireDuration in whole hours, or a day without a configuration.
std::int64_t SDKFileServer::GetRandomTimeStamp() {
    const auto info = SDKAppInfo::Current();
    const std::int64_t b = info && info->FileServerConfig ? info->FileServerConfig->AvatarExpireDuration / 3600 : 24;
    const std::int64_t now = NowSeconds();
    // Start of the current UTC day, as Unix days are 86400 seconds long.
    const std::int64_t day = now - now % 86400;
    // A duration under an hour divides down to 0 and has to leave here, before the division by b.
    // From 24 hours up, the day itself is the bucket.
    if (b > 23 || b == 0) return day;
    const std::int64_t h = (now - day) / 3600;
    // With a duration of 21600, b is 6. At 13:45 UTC h is 13, 13 / 6 = 2 and 2 * 6 = 12, so the
    // result is 12:00. Counting restarts at midnight, so with b = 5 the last bucket runs from
    // 20:00 for four hours only.
    return day + (h / b) * b * 3600;
}

// The expiry is last-modified plus max-age, in Unix seconds: 90000 and "max-age=3600" give 93600.
// The age counts from the file's change, not from the download, so the sum can already lie in the
// past.
std::int64_t SDKFileServer::ParseExpireTimeFromHeader(const Network::Http::ObjectMap* headers, std::int64_t def) {
    const std::string lastModified = GetHttpHeaderValue(headers, "last-modified");
    const std::string cacheControl = GetHttpHeaderValue(headers, "cache-control");
    Log("Parse expire time from header last-modified: " + lastModified + "cache-control:" + cacheControl);
    std::int64_t result = def;
    if (Host::TextUtil::IsNullOrWhiteSpace(lastModified) || Host::TextUtil::IsNullOrWhiteSpace(cacheControl)) {
        Log("Fail parse expire duration from header while lastModified or cacheControl is null." + lastModified + " " +
            cacheControl);
    } else {
        try {
            const std::int64_t m = ParseHttpDate(lastModified);
            std::int64_t a = -1;
            bool read = false;
            if (cacheControl.find("max-age") != std::string::npos) {
                const std::string rest = Host::TextUtil::Trim(Host::TextUtil::Replace(cacheControl, "max-age=", ""));
                std::size_t used = 0;
                a = std::stoll(rest, &used);
                // stoll stops quietly at the first character that is no digit. Comparing used with
                // the full length turns trailing text into an exception, which is logged below and
                // leaves result at def.
                if (used != rest.size()) throw std::invalid_argument("Input string was not in a correct format.");
                read = m >= 0 && a >= 0;
            }
            if (read) {
                result = m + a;
            } else {
                Log(
                    Host::Format("Fail parse expire duration from header while modifyTimeSeconds or maxCacheDuration "
                                 "is invalid.{0} {1}",
                                 m, a));
            }
        } catch (const std::exception& e) {
            Log(Host::Format("Exception while parse expire duration from header. e={0}", e.what()));
        }
    }
    // Reached by failed parsing with a def below 1. The record then lives from now for the
    // configured duration, or for 86400 seconds when that is zero, negative or absent. A def of 1
    // or more is returned unchanged.
    if (result < 1) {
        const std::int64_t configured = ConfiguredDuration();
        result = NowSeconds() + (configured > 0 ? configured : 86400);
    }
    return result;
}

// Names are compared without regard to ASCII case, and the first match decides. A value may be
// stored as text, a list or JSON; of a list or array only the first element is used. No headers,
// no match or an exception give "".
std::string SDKFileServer::GetHttpHeaderValue(const Network::Http::ObjectMap* headers, const std::string& key) {
    if (!headers) return {};
    try {
        for (const auto& [name, value] : *headers) {
            if (Host::TextUtil::ToLowerAscii(name) != Host::TextUtil::ToLowerAscii(key)) continue;
            if (const auto* text = Host::As<std::string>(value)) return *text;
            if (const auto* list = Host::As<std::vector<std::string>>(value)) return list->empty() ? "" : list->front();
            if (const auto* json = Host::As<nlohmann::json>(value)) {
                if (json->is_array()) {
                    if (json->empty()) return {};
                    const auto& first = json->front();
                    // get returns the bare text of a string, where dump would put quotes around
                    // it. Other element types are given as their JSON text, null as "".
                    return first.is_string() ? first.get<std::string>() : first.is_null() ? "" : first.dump();
                }
                return json->is_string() ? json->get<std::string>() : json->dump();
            }
            return Network::Http::VynHttpManager::ConvertHeaderValue2String(value, "");
        }
    } catch (const std::exception& e) {
        Log(Host::Format("Exception while getting header value for key {0}: {1}", key, e.what()));
    }
    return {};
}

}  // namespace Vyn
