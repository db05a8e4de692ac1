// Host::Testing::Services::ServiceSet: every service the services client calls, each a
// ServiceServer of its own on 127.0.0.1: the name service (switches and locate), the
// content-delivery probe, the gateway (entrance, client configuration and the character requests of
// scripted accounts), the collector (signed
// log and statistics uploads), the log-file target, a put-record stream endpoint that takes only
// requests signed with the guest credentials of its identity service, the identity service, the log
// service's web tracking, the address-echo page, the pay service (orders, verifications and logs
// of character-token holders), the message service (push registration, block list, live
// activities) and the translate service, and a bare recording server for every other named service. The
// locate answer points every service name at its server in this set. Two sets share nothing. Any
// thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/testing/services/ChatProxy.h"
#include "host/testing/services/ServiceServer.h"
#include "host/testing/services/TlsIdentity.h"

namespace Host::Testing::Services {

struct ServiceSetSettings {
    // HTTPS with a throwaway authority; plain HTTP when false. The web tracking is always plain
    // HTTP, as its clients call it.
    bool tls = true;
    ServerSettings server;
    // The collector checks every signature with this key; required (the set refuses to start
    // without one).
    std::string signingKey;
    // Where the authority's file goes; empty: a new temporary folder, removed by Stop.
    std::string runFolder;
    // The web tracking's host name (any name reaches it; this one goes into the services file).
    std::string logServiceHost = "brask.logs.localhost";
    // The "ttl" of the locate answer.
    std::int64_t locateTtl = 1800;
    // The one-time code the auth service "sends" by SMS and e-mail; its verify paths take it for
    // a number or address that was sent a code.
    std::string verificationCode = "135790";
    // The first of the fixed ports the servers take, one each in Servers()'s order (the chat proxy
    // on the "cproxy" one), so that services started again are found where they were; 0: ports
    // the system picks.
    int portBase = 0;
    // The region the stream's signatures must be scoped to.
    std::string streamRegion = "us-west-2";
    // How long the identity service's guest credentials last.
    std::int64_t credentialLifetimeSeconds = 3600;
};

// One mail of a loopback mailbox, as its brief and content answer it.
struct LoopbackMail {
    std::int64_t nmid = 0;
    std::int32_t boxId = 0;
    // Bits: 1 read, 2 star, 4 shared, 8 attachment taken.
    std::int32_t flags = 0;
    std::int32_t hasAttachment = 0;
    double createTime = 0;
    std::string brief;
    std::string from;
    std::string to;
    std::string subject;
    std::int64_t contentId = 0;
    std::string body;
    std::string attr;
    std::string extdata;
};

// The loopback mail service's mailbox of one character token.
struct LoopbackMailbox {
    std::vector<LoopbackMail> mails;  // in id order
    std::vector<std::string> groups;  // the room ids "/mail/group/list" answers
    int pullLimit = 0;                // the polling's "mail_brief_pull_limit"; 0: none sent
    std::vector<std::string> sent;    // the payloads "/new/mail" took
    std::vector<std::string> copies;  // "/mail/copy" as "<game>|<type>|<id>|<timestamp>"
};

// One character of a scripted gateway account, as the character lists answer it.
struct GatewayCharacter {
    std::string characterId;
    std::string serverId = "1";
    std::string nickname;
    std::string level = "1";
};

// A gateway account: the character requests name it by its account token (as bearer), the
// character heartbeat and extra information by its character token.
struct GatewayAccount {
    std::string accountId;
    std::string accountName;
    std::vector<GatewayCharacter> characters;
    // The "jwt" the character authorize answers.
    std::string characterToken;
};

// An account of the auth service, named by the authorization's "user": the channel's lower-case
// name, ":" and the channel's user id (a guest's first guest login registers "anonymous:" and its
// account name). An unknown user is registered by its first authorization.
struct AuthAccount {
    std::string user = {};
    // The password the account is known by; empty: any is taken (and the first one kept).
    std::string password = {};
    // Given one ("<n>") when empty.
    std::string accountId = {};
    bool isAdult = true;
    // The refusal every auth request of the account answers (5005, 5006, 6014, 6018, 9006, 9011),
    // as a reply with "error_code" and "error_msg"; 0: none.
    int errorCode = 0;
    // The characters its account tokens find at the gateway.
    std::vector<GatewayCharacter> characters = {};
    // The play-time facts of a minor the anti-addiction answers carry: a holiday, inside the
    // window (none: as isAdult), the real-name status (0 certified, -1 not yet) and the server's
    // clock in "base_time_unix" (none: now).
    bool isHoliday = false;
    std::optional<bool> isPlayAllowTime = std::nullopt;
    int certificationStatus = 0;
    std::optional<std::int64_t> baseTimeUnix = std::nullopt;
    // The body the certification (POST "/account/idcard/authentication") answers in place of its
    // own; none: an ID number of 18 characters certifies the account (status 0), another answers
    // {"error_code":"1"}.
    std::optional<std::string> certificationReply = std::nullopt;
};

// An answer the pay service gives one verification request of an order in place of its own: a
// reply with "error_code" (and "need_remove_order" when not empty), a dropped connection, a body
// that is not JSON, or the status 503.
struct PayAnswer {
    enum class Kind { ErrorCode, Drop, NotJson, Unavailable };
    Kind kind = Kind::ErrorCode;
    std::string errorCode = "0";
    std::string needRemoveOrder = {};
};
HOST_ENUM_NAMES(PayAnswer::Kind, ErrorCode, Drop, NotJson, Unavailable);

// An order of the pay service: created by "/clientorder/create", then "unpaid", "cancelled" or
// "honoured".
struct PayOrder {
    std::string orderId;
    std::string accountId;
    std::string serverId;
    std::string characterId;
    std::string provider;
    std::string productId;
    std::string cpProduct;
    std::string payToken;
    std::string state = "unpaid";
    std::string cancelReason = {};
};

// One record the put-record endpoint took.
struct StreamRecord {
    std::string partitionKey;
    std::string data;  // decoded
};

// Guest credentials the identity service issued an identity of a pool.
struct IssuedCredentials {
    std::string identityId;
    std::string accessKeyId;
    std::string secretKey;
    std::string sessionToken;
    std::int64_t expiresAtMilliseconds = 0;  // UTC
};

// One web-tracking request.
struct TrackedRecord {
    std::string host;
    std::string logstore;
    Fields parameters;  // decoded, "APIVersion" included
};

// The self-update the name service's "/sdkhotupdate" offers: its version, and the archive the "cdn"
// server serves at "/sdkhotupdate/<version>.zip" with its MD5 in "x-amz-meta-md5", named for both
// regions.
// The WeChat user an authorization code stands for: the code exchange ("/authorize" with the user
// "openweixin:AUTH_BY_CODE") answers the account "openweixin:<openId>" with the three tokens as
// the JSON text of "ext_info" (or `extInfo` as it stands, when given), and the "wechat" server's
// "/sns/oauth2/refresh_token" trades the refresh token for new ones.
struct WechatUser {
    std::string openId;
    std::string accessToken;
    std::string refreshToken;
    std::optional<std::string> extInfo = std::nullopt;
};

struct HotUpdateOffer {
    std::string version;
    std::string archive;
};

// The avatar the file server keeps for a character: the image "/character/avatar" stored, the
// ids its metadata route stored, when it last changed (Unix seconds), and the answer its downloads
// give (200 serves the image, 403 refuses it).
struct StoredAvatar {
    std::string image;
    std::string mime;
    std::string avatarId;
    std::string avatarFrameId;
    std::int64_t lastModified = 0;
    int status = 200;
    std::string cacheControl = "max-age=3600";
};

// A ZIP archive (deflated) of the entries, in this order: (path in the archive, bytes).
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& entries);

class ServiceSet;

// A set started on fixed ports (settings.portBase) for a test that starts services again where
// they were: bases below the range the system hands out are tried in turn, from one that depends
// on the process, until one whose ports are all free; none, with the last reason in `error`.
std::unique_ptr<ServiceSet> StartOnFixedPorts(ServiceSetSettings settings, std::string& error);

class ServiceSet {
public:
    // The fourteen service names the client asks the name service for, in its order.
    static const std::vector<std::string>& ServiceNames();

    explicit ServiceSet(ServiceSetSettings settings);
    ~ServiceSet();
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;

    // Starts every server; false with the reason in `error` (the servers started are stopped).
    bool Start(std::string& error);
    void Stop();

    // The servers: "names", "cdn", "logcache", "stream", "identity", "tracking", "echo", or a service name of
    // ServiceNames ("gateway2", "collector", "auth2", ...). Throws std::out_of_range for others.
    ServiceServer& Server(std::string_view name);
    const ServiceServer& Server(std::string_view name) const;
    std::vector<ServiceServer*> Servers();
    // The number of fixed ports a port base takes.
    int PortCount() const { return static_cast<int>(servers_.size()); }

    // Gives each server its faults of `plan` from now on; false with the reason in `error` when
    // the plan names a server the set does not have.
    bool SetFaults(const FaultPlan& plan, std::string& error);

    // The chat proxy: it takes the port of the "cproxy" service, whose HTTP server stops and
    // records the plain requests the proxy gets; always over wss, trusting the character tokens
    // of the scripted gateway accounts. Its authority's file is the set's, or one of its own over
    // plain HTTP.
    ChatProxy& Chat() { return *chat_; }
    const std::string& ChatCaFile() const { return chatCaFile_; }
    bool IsCharacterToken(const std::string& token) const;
    // The authority's file ("" over plain HTTP) and the folder it is in.
    const std::string& CaFile() const { return caFile_; }
    const std::string& RunFolder() const { return runFolder_; }
    const ServiceSetSettings& Settings() const { return settings_; }

    // The name service's answers as they stand.
    std::string LocateBody() const;
    std::string SwitchBody() const;
    // Sets one switch value (a text) of the switch answer.
    void SetSwitch(const std::string& key, const std::string& value);
    // Scripts the gateway account of an account token (replacing an earlier one); its characters as
    // they stand now, none for an unknown token.
    void SetGatewayAccount(const std::string& accountToken, GatewayAccount account);
    std::optional<GatewayAccount> GatewayAccountOf(const std::string& accountToken) const;
    // Scripts the auth service's account of `account.user` (replacing an earlier one, whose tokens
    // stay valid); the account as it stands now, none for an unknown user.
    void SetAuthAccount(AuthAccount account);
    std::optional<AuthAccount> AuthAccountOf(const std::string& user) const;
    // The pay service. Its verification requests of the order `orderId` take the answers one each,
    // in order, before its own (replacing answers scripted earlier). A request names its order by
    // its "order_id", else by the "pay_token" of a created order, else by the "order_id" of its
    // JSON "payload".
    void ScriptPayOrder(const std::string& orderId, std::vector<PayAnswer> answers);
    std::optional<PayOrder> PayOrderOf(const std::string& orderId) const;
    // Sets the pay token of a created order (the store's, as a purchase gives it); false for an
    // unknown order.
    bool SetPayToken(const std::string& orderId, const std::string& payToken);
    // The trade states "/wxpay/order" answers for the order, one per request, before its own
    // ("SUCCESS" once honoured, else "NOTPAY"); "" answers a reply without "trade_state".
    void ScriptTradeStates(const std::string& orderId, std::vector<std::string> states);
    // How many codes the auth service sent to a phone number or an e-mail address.
    int CodesSentTo(const std::string& numberOrAddress) const;
    // The user of the account that "/account_link" linked `user` to; none when it is not linked.
    std::optional<std::string> LinkedAccountOf(const std::string& user) const;
    // The id of the log-file request the default switches carry.
    const std::string& LogFileRequestId() const { return logFileRequestId_; }

    // What the endpoints kept.
    std::map<std::string, std::string> LogFiles() const;                     // id -> bytes
    std::map<std::string, std::vector<StreamRecord>> StreamRecords() const;  // stream -> records
    // The identity service ("identity"): the credentials it issued, in order, and an early end of
    // all of them (the stream refuses them from now on as expired).
    std::vector<IssuedCredentials> IssuedStreamCredentials() const;
    void ExpireStreamCredentials();
    std::vector<TrackedRecord> TrackedRecords() const;

    // The web tracking's base address, "http://<logServiceHost>:<port>", and the resolve entry
    // "<logServiceHost>:<port>:127.0.0.1" that points the name at this machine.
    std::string TrackingUrl() const;
    std::string TrackingResolve() const;

    // The services file: a JSON object with the addresses, the authority's file, the collector's
    // signing key and the log service's host name and resolve entry. Written with mode 0600 (it
    // holds the key), replacing the file whole; false with the reason in `error`.
    std::string ServicesFileText() const;
    bool WriteServicesFile(const std::string& path, std::string& error) const;

    // The self-update offered from now on (none: the check answers JSON null); an offer also turns
    // the switch "enable_hotupdate" on. The services file never names a key for it: what code a
    // client runs is its deployment's settings' to decide.
    void SetHotUpdate(std::optional<HotUpdateOffer> offer);
    std::optional<HotUpdateOffer> HotUpdate() const;
    // The message service's block list of a character token as it stands ("" until set).
    std::string BlockListOf(const std::string& characterToken) const;
    // The character a character token was last authorized for ("" for none).
    std::string CharacterOfToken(const std::string& characterToken) const;
    // The file server's avatar of a character, and a scripted one in its place (none removes it:
    // its downloads then answer 404).
    std::optional<StoredAvatar> AvatarOf(const std::string& characterId) const;
    void SetAvatar(const std::string& characterId, std::optional<StoredAvatar> avatar);
    // The mail service's mailbox of a character token: a mail put in (replacing one of its id),
    // the mail groups, the pull limit, and the box as it stands (none before anything was put).
    void PutMail(const std::string& characterToken, LoopbackMail mail);
    void SetMailGroups(const std::string& characterToken, std::vector<std::string> rooms);
    void SetMailPullLimit(const std::string& characterToken, int limit);
    std::optional<LoopbackMailbox> MailboxOf(const std::string& characterToken) const;
    // The WeChat user of an authorization code (an unscripted code gets "wx-open-<code>" with new
    // tokens), and the "wechat" server's "127.0.0.1:<port>", as the client's WeChat OAuth host.
    // That server speaks https only, under the authority of ChatCaFile().
    void ScriptWechatCode(const std::string& code, WechatUser user);
    std::string WechatHost() const;

private:
    ServiceServer& Add(const std::string& name, bool tls);
    void AddNameService(ServiceServer& server);
    void AddGateway(ServiceServer& server);
    void AddGatewayCharacters(ServiceServer& server);
    void AddCollector(ServiceServer& server);
    void AddAuth(ServiceServer& server);
    void AddAntiAddiction(ServiceServer& server);
    void AddLogFileTarget(ServiceServer& server);
    void AddStream(ServiceServer& server);
    // The identity service's guest identities and credentials (GetId, GetCredentialsForIdentity).
    void AddIdentity(ServiceServer& server);
    // The refusal of a put whose signature does not verify with credentials this set issued;
    // none for one that does.
    std::optional<Reply> RefuseStreamSignature(const RecordedRequest& request) const;
    void AddTracking(ServiceServer& server);
    void AddEcho(ServiceServer& server);
    void AddPay(ServiceServer& server);
    void AddHotUpdate(ServiceServer& names, ServiceServer& cdn);
    void AddMessage(ServiceServer& server);
    void AddTranslate(ServiceServer& server);
    void AddMail(ServiceServer& server);
    // The file server's upload routes of the service `name` (gateway, chat, collector).
    void AddFileServerUploads(const std::string& name, ServiceServer& server);
    // The avatar downloads under a file-server or content-delivery address, with the header family
    // of its region ("x-oss-meta-" domestic, "x-amz-meta-" oversea, both on the content delivery).
    void AddAvatarDownloads(ServiceServer& server, bool ossHeaders, bool amzHeaders);
    // WeChat's OAuth token refresh, and the code exchange's user (under the set's lock).
    void AddWechat(ServiceServer& server);
    WechatUser WechatUserOfCodeLocked(const std::string& code);

    ServiceSetSettings settings_;
    std::unique_ptr<TlsIdentity> tls_;
    std::vector<std::unique_ptr<ServiceServer>> servers_;
    std::string runFolder_;
    bool ownsRunFolder_ = false;
    std::string caFile_;
    std::unique_ptr<TlsIdentity> chatTls_;
    std::unique_ptr<ChatProxy> chat_;
    std::string chatCaFile_;
    std::string logFileRequestId_;
    bool started_ = false;

    mutable std::mutex mutex_;
    std::map<std::string, std::string> switches_;
    std::map<std::string, std::string> logFiles_;
    std::map<std::string, std::vector<StreamRecord>> streams_;
    std::vector<TrackedRecord> tracked_;
    std::uint64_t nextSequence_ = 1;
    std::map<std::string, std::string> identities_;  // identity id -> pool id
    std::vector<IssuedCredentials> issued_;          // in order of issue
    std::map<std::string, GatewayAccount> gatewayAccounts_;  // by account token
    std::uint64_t nextCharacter_ = 1;
    std::map<std::string, AuthAccount> authAccounts_;      // by user
    std::map<std::string, std::string> accountTokens_;     // account token -> user
    std::map<std::string, std::string> refreshTokens_;     // refresh token -> user
    std::map<std::string, std::string> lastAccountToken_;  // user -> newest account token
    std::map<std::string, std::string> accountLinks_;      // linked user -> the account's user
    std::map<std::string, int> codesSent_;                 // number or address -> codes sent
    std::map<std::string, std::string> codePasswords_;     // "email:" / "phone:" user -> password
    std::uint64_t nextAuth_ = 1;
    std::map<std::string, PayOrder> payOrders_;                 // by order id
    std::map<std::string, std::vector<PayAnswer>> payScripts_;  // by order id, next first
    std::map<std::string, std::vector<std::string>> tradeStateScripts_;  // by order id, next first
    std::uint64_t nextPayOrder_ = 1;
    std::optional<HotUpdateOffer> hotUpdate_;
    std::map<std::string, std::string> blockLists_;  // by character token
    // Character token -> the character it was authorized for; avatars by character id.
    std::map<std::string, std::string> authorizedCharacters_;
    std::map<std::string, StoredAvatar> avatars_;
    std::map<std::string, LoopbackMailbox> mailboxes_;  // by character token
    std::map<std::string, WechatUser> wechatCodes_;  // by authorization code
    std::map<std::string, std::string> wechatRefresh_;  // WeChat refresh token -> open id
};

}  // namespace Host::Testing::Services
