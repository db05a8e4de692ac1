/*
 * Turns a packaged JSON file into one immutable set of settings per running host. Current looks in
 * the host's slot first; on a miss FromPackage calls Read, and the outcome is stored for later
 * callers. Read answers a failure with no value and a reason, which FromPackage logs before
 * falling back to default values. Use swaps in another set, while holders of the earlier shared
 * pointer keep reading the old one. ReportPlaceholders runs its check once per host, so values
 * given to Use afterwards are not examined.
 */
#include "services/Runtime/Utils/VynSettings.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "host/assets/ContentFile.h"
#include "host/base/Json.h"
#include "host/base/Log.h"
#include "host/base/SharedSlot.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn::Utils {

namespace {
// One host's state. The stored set is const: settings change by replacing it whole, not by editing
// what another thread may be reading.
struct Run {
    Host::SharedSlot<const VynSettingsValues> values;
    std::atomic<bool> placeholdersReported{false};
};

RunShared<Run>& TheRun() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* run = new RunShared<Run>();
    return *run;
}

// Does not return null: after a failed read the caller gets default values, where strings without
// an initialiser are empty and payListCap is 10000. Current stores that result like a good one, so
// a running host does not try the file again.
std::shared_ptr<const VynSettingsValues> FromPackage() {
    const std::string path = Host::ContentFile::PackagedPath(VynSettings::kFile);
    std::string error;
    auto values = VynSettings::Read(path, &error);
    if (!values) {
        Host::Log::Error("[VynSettings] " + error);
        return std::make_shared<const VynSettingsValues>();
    }
    return std::make_shared<const VynSettingsValues>(std::move(*values));
}
}  // namespace

// Fills a local set and returns it only after the last check, so a caller gets either a complete
// set or none. The first problem found ends the read. Keys that are not looked up here are
// ignored.
std::optional<VynSettingsValues> VynSettings::Read(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<VynSettingsValues> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    auto text = Host::ContentFile::Read(path);
    if (!text) return fail("cannot be read");
    // The parser's message may quote the text, and the text holds the key: only say where it failed.
    auto json = Host::ParseJson(*text);
    if (!json) return fail("is not JSON");
    if (!json->is_object()) return fail("is not a JSON object");
    VynSettingsValues values;
    // Required strings: each row ties a JSON key to the member it fills. Only presence and type
    // are tested, so an empty string is accepted.
    const std::pair<const char*, std::string*> fields[] = {
        {"logSecretKey", &values.logSecretKey},           {"fileNamePrefix", &values.fileNamePrefix},
        {"deviceIdPrefix", &values.deviceIdPrefix},       {"chatDomainWord", &values.chatDomainWord},
        {"addressEchoUrl", &values.addressEchoUrl},       {"webSocketLogTag", &values.webSocketLogTag},
        {"identityKeyPrefix", &values.identityKeyPrefix}, {"chatFallbackHost", &values.chatFallbackHost},
        {"namePrefixSalt", &values.namePrefixSalt},       {"chatProxyHostPrefix", &values.chatProxyHostPrefix},
    };
    for (const auto& [key, slot] : fields) {
        auto it = json->find(key);
        if (it == json->end()) return fail(std::string("\"") + key + "\" is missing");
        if (!it->is_string()) return fail(std::string("\"") + key + "\" is not a string");
        *slot = it->get<std::string>();
    }
    // From here on a key may be absent, and its member then keeps the initialiser from the header.
    // A key that is present with the wrong type, null included, still refuses the whole file.
    if (auto it = json->find("targetWord"); it != json->end()) {
        if (!it->is_string()) return fail("\"targetWord\" is not a string");
        values.targetWord = it->get<std::string>();
    }
    if (auto it = json->find("guestDefaultPassword"); it != json->end()) {
        if (!it->is_string()) return fail("\"guestDefaultPassword\" is not a string");
        values.guestDefaultPassword = it->get<std::string>();
    }
    if (auto it = json->find("chatSystemSenderJid"); it != json->end()) {
        if (!it->is_string()) return fail("\"chatSystemSenderJid\" is not a string");
        values.chatSystemSenderJid = it->get<std::string>();
    }
    if (auto it = json->find("chatUserDomain"); it != json->end()) {
        if (!it->is_string()) return fail("\"chatUserDomain\" is not a string");
        values.chatUserDomain = it->get<std::string>();
    }
    if (auto it = json->find("hotUpdatePublicKey"); it != json->end()) {
        if (!it->is_string()) return fail("\"hotUpdatePublicKey\" is not a string");
        values.hotUpdatePublicKey = it->get<std::string>();
    }
    // The type test comes first, so -1, 2.5 and "7" are refused before a number is read. Both ends
    // are allowed: 1 and 4294967296 pass, 0 and 4294967297 do not.
    if (auto it = json->find("hotUpdateMaxBytes"); it != json->end()) {
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() < 1 || it->get<std::uint64_t>() > (1ull << 32))
            return fail("\"hotUpdateMaxBytes\" is not a whole number from 1 to 4294967296");
        values.hotUpdateMaxBytes = static_cast<std::size_t>(it->get<std::uint64_t>());
    }
    if (auto it = json->find("hotUpdateDownloadTimeoutSeconds"); it != json->end()) {
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() < 1 || it->get<std::uint64_t>() > 86400)
            return fail("\"hotUpdateDownloadTimeoutSeconds\" is not a whole number from 1 to 86400");
        values.hotUpdateDownloadTimeoutSeconds = static_cast<int>(it->get<std::uint64_t>());
    }
    if (auto it = json->find("hotUpdateAllowDowngrade"); it != json->end()) {
        if (!it->is_boolean()) return fail("\"hotUpdateAllowDowngrade\" is not true or false");
        values.hotUpdateAllowDowngrade = it->get<bool>();
    }
    if (auto it = json->find("payListCap"); it != json->end()) {
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() < 1 || it->get<std::uint64_t>() > (1u << 24))
            return fail("\"payListCap\" is not a whole number from 1 to 16777216");
        values.payListCap = static_cast<std::size_t>(it->get<std::uint64_t>());
    }
    if (auto it = json->find("otherChannelConfigCap"); it != json->end()) {
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() < 1 || it->get<std::uint64_t>() > (1u << 24))
            return fail("\"otherChannelConfigCap\" is not a whole number from 1 to 16777216");
        values.otherChannelConfigCap = static_cast<std::size_t>(it->get<std::uint64_t>());
    }
    if (auto it = json->find("MailCacheAESKey"); it != json->end()) {
        if (!it->is_string()) return fail("\"MailCacheAESKey\" is not a string");
        values.MailCacheAESKey = it->get<std::string>();
    }
    if (auto it = json->find("wechatOAuthHost"); it != json->end()) {
        if (!it->is_string()) return fail("\"wechatOAuthHost\" is not a string");
        values.wechatOAuthHost = it->get<std::string>();
    }
    if (auto it = json->find("payPageLoopbackHttp"); it != json->end()) {
        if (!it->is_boolean()) return fail("\"payPageLoopbackHttp\" is not true or false");
        values.payPageLoopbackHttp = it->get<bool>();
    }
    if (auto it = json->find("allowPlainHttp"); it != json->end()) {
        if (!it->is_boolean()) return fail("\"allowPlainHttp\" is not true or false");
        values.allowPlainHttp = it->get<bool>();
    }
    if (auto it = json->find("wechatH5Referer"); it != json->end()) {
        if (!it->is_string() || !it->get<std::string>().starts_with("https://"))
            return fail("\"wechatH5Referer\" is not an https origin");
        values.wechatH5Referer = it->get<std::string>();
    }
    return values;
}

// Strips an address down to its host name and compares that. "Pay.Invalid.:8443/x" becomes
// "Pay.Invalid.:8443", "Pay.Invalid.", "Pay.Invalid" and at last "pay.invalid", which matches. An
// empty text is not a placeholder.
bool VynSettings::IsPlaceholder(std::string_view value) {
    if (value.find("deploy-replace-me") != std::string_view::npos) return true;
    // The host of an address ("https://host:port/path") or the text itself.
    std::string_view host = value;
    if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
    // Path, query and fragment go first, so that an '@' or ':' inside them is not taken for part
    // of the host.
    host = host.substr(0, host.find_first_of("/?#"));
    // User information goes before the port is looked for: in "a:b@host" the last colon belongs to
    // it, and cutting there would leave "a".
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) host = host.substr(0, colon);
    if (host.ends_with('.')) host.remove_suffix(1);
    std::string lower(host);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The dot in the suffix matters: "x.invalid" matches and "notinvalid" does not.
    return lower == "invalid" || lower.ends_with(".invalid");
}

// Only the rows listed here are examined. The initial values of wechatOAuthHost and
// wechatH5Referer end in ".invalid", so a file that omits these keys gets them named too.
std::vector<std::string> VynSettings::Placeholders(const VynSettingsValues& values) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"logSecretKey", &values.logSecretKey},         {"addressEchoUrl", &values.addressEchoUrl},
        {"chatFallbackHost", &values.chatFallbackHost}, {"guestDefaultPassword", &values.guestDefaultPassword},
        {"chatUserDomain", &values.chatUserDomain},     {"hotUpdatePublicKey", &values.hotUpdatePublicKey},
        {"MailCacheAESKey", &values.MailCacheAESKey},   {"wechatOAuthHost", &values.wechatOAuthHost},
        {"wechatH5Referer", &values.wechatH5Referer},
    };
    std::vector<std::string> names;
    for (const auto& [name, value] : fields)
        if (IsPlaceholder(*value)) names.emplace_back(name);
    return names;
}

std::shared_ptr<const VynSettingsValues> VynSettings::Current() {
    auto run = TheRun().Get();
    if (!run) return FromPackage();
    if (auto values = run->values.Load()) return values;
    // Two threads reading at once read the same file; the first to store wins.
    auto read = FromPackage();
    return run->values.StoreIfEmpty(std::move(read));
}

void VynSettings::ReportPlaceholders() {
    auto run = TheRun().Get();
    // exchange sets the flag and returns its old value in one step, so of two callers at once only
    // one reports. The flag is set even if no placeholder is found.
    if (!run || run->placeholdersReported.exchange(true)) return;
    // The value is not shown: a placeholder of a secret stands where the secret goes.
    for (const std::string& name : Placeholders(*Current()))
        Host::Log::Error("[VynSettings] the setting \"" + name +
                         "\" holds the shipped placeholder: what needs it is not sent until the deployment gives it");
}

// Without a running host the values are dropped. Called before the first Current, it spares the
// file read altogether.
void VynSettings::Use(VynSettingsValues values) {
    if (auto run = TheRun().Get()) run->values.Store(std::make_shared<const VynSettingsValues>(std::move(values)));
}

}  // namespace Vyn::Utils
