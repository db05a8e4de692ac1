// Vyn::Utils::VynSettings: the words of the services client that a deployment gives rather than
// the code: the collector signing key, the three built words, the address-echo page, the WebSocket
// log tag, the UDID key's prefix, the chat fallback host, the name-prefix salt and the chat proxy's
// host-name prefix, the payment files' record cap, the other-channel configuration's size cap, and
// the self-update's public key, downgrade permission and caps. Read once per running host from the
// packaged "Services/VynSettings.json" (which deployment replaces); the signing key is never
// written to a log, and the settings still holding the repository's placeholders are named at the
// client's start. Current: any thread once read; Use: main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vyn::Utils {

struct VynSettingsValues {
    // Signs collector requests and statistics uploads; while it is the shipped placeholder neither
    // is sent.
    std::string logSecretKey;
    // The prefix of the client's own file names.
    std::string fileNamePrefix;
    // The prefix of the device-id preference key.
    std::string deviceIdPrefix;
    // The chat domain word (lower-cased where it is used).
    std::string chatDomainWord;
    // The public address-echo page.
    std::string addressEchoUrl;
    // The WebSocket client's log tag (and the name of its manager's object).
    std::string webSocketLogTag;
    // The three-character word the UDID's preference key starts with.
    std::string identityKeyPrefix;
    // The chat connection's host while the name service has named none.
    std::string chatFallbackHost;
    // The three characters the derived name prefixes are salted with.
    std::string namePrefixSalt;
    // Host names starting with this belong to the chat proxy, which the network diagnosis skips.
    std::string chatProxyHostPrefix;
    // The client's seven-character target word (optional in the file: empty when absent).
    std::string targetWord;
    // The password of a guest account that the automatic login makes (six digits; optional in
    // the file and packaged without one: blank, such guest logins are refused as missing their
    // password). Never written to a log.
    std::string guestDefaultPassword;
    // The chat service's system sender id (optional in the file: empty, no message is a system one).
    std::string chatSystemSenderJid;
    // The host name under which the chat service names its users, the end of a full chat user id
    // (optional in the file: empty until the deployment gives it).
    std::string chatUserDomain;
    // The most records a payment file holds: pending orders, completed payments (optional in the
    // file, a whole number from 1).
    std::size_t payListCap = 10000;
    // The largest other-channel login configuration file read, in bytes (optional in the file, a
    // whole number from 1).
    std::size_t otherChannelConfigCap = 64 * 1024;
    // The public key that vouches for self-update packages, Base64 of its 32 Ed25519 bytes
    // (optional in the file and packaged without one: every package is refused until the
    // deployment gives it).
    std::string hotUpdatePublicKey;
    // The largest self-update archive downloaded and the largest entry inflated from it, in bytes
    // (optional in the file, a whole number from 1).
    std::size_t hotUpdateMaxBytes = 64u << 20;
    // Whole seconds after which a self-update download is given up (optional in the file, from 1).
    int hotUpdateDownloadTimeoutSeconds = 600;
    // Whether a self-update whose version is older than the installed one may replace it (optional
    // in the file: false, an older version is refused). A package that a later one replaced is
    // refused either way.
    bool hotUpdateAllowDowngrade = false;
    // The mail cache's AES-128 key, 16 ASCII characters (optional in the file and packaged without
    // one: the mail cache is written unencrypted until the deployment gives it). Never logged.
    std::string MailCacheAESKey;
    // The host (and port) of WeChat's public OAuth service, reached over https (optional in the
    // file: a placeholder that answers nothing until the deployment gives it).
    std::string wechatOAuthHost = "wechat-oauth.invalid";
    // Whether the web payment page may also open from a plain http address on this machine (for
    // development; optional in the file: false, the page opens only from https).
    bool payPageLoopbackHttp = false;
    // Whether the services client may take plain http addresses that its servers name (the name
    // service's addresses, the switches' log upload address; optional in the file: false, only
    // https is taken unless the services file given at start is itself one of plain http).
    bool allowPlainHttp = false;
    // The origin of the pay web site that the WeChat web cashier is opened with as "Referer", an
    // https origin (optional in the file: a placeholder until the deployment gives it).
    std::string wechatH5Referer = "https://pay-web.invalid";
};

class VynSettings {
public:
    static constexpr const char* kFile = "Services/VynSettings.json";

    // The running host's settings: those given to Use, else the packaged file's, read on the first
    // call (empty words, with an error line, when it is missing or wrong). Without a host, the
    // file's, read again at each call.
    static std::shared_ptr<const VynSettingsValues> Current();
    // Main thread: this host's settings in place of the file's.
    static void Use(VynSettingsValues values);

    // Reads a settings file, checked whole: every key present and a string. None, with the reason
    // (naming the file and the key, never a value) in `error`, when it is not.
    static std::optional<VynSettingsValues> Read(const std::string& path, std::string* error = nullptr);

    // Whether `value` is a placeholder the repository ships in place of a deployment's value: the
    // marker "deploy-replace-me", or an address or host name in the reserved ".invalid" domain.
    static bool IsPlaceholder(std::string_view value);
    // The names of the settings of `values` that still hold a placeholder.
    static std::vector<std::string> Placeholders(const VynSettingsValues& values);
    // One error line for each setting of Current() that holds a placeholder, naming it (never its
    // value); once per running host, at the start of the services client.
    static void ReportPlaceholders();
};

}  // namespace Vyn::Utils
