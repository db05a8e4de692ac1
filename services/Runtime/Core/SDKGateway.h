// Vyn::SDKGateway: the client of the gateway service (character lists, creation and authorize, the
// character heartbeat, the device's extra information, the entrance and the client configuration)
// and of the collector (the key logs, one by one or in batches). Each operation sends one request
// through the request helper and answers with its result; the first character authorize answer
// starts the 30 s character heartbeat, whose replies keep the services clock in step. Main thread
// (answers come at a pump). Declared beside the hub that asks for the entrance; its requests are
// in Auth/Gateway, above the login records they read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Core/SDKCharacterInfo.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

class SDKGateway {
public:
    // (success, message, the reply body as a text; none without one).
    using GatewayCallback = std::function<void(bool success, const std::string& message, const Host::Any& data)>;

    enum class SubmitCharacterType : int { RoleLogin = 1, CreateRole = 2, RoleLevel = 3 };

    static constexpr const char* kBothIdsEmpty = "AccountID 和 AccountName 不能同时为空,必须有一个参数";
    static constexpr const char* kSwitchIdsEmpty = "serverId and characterId cannot both be empty and must have a value";
    // The game whose heartbeat failures are reported.
    static constexpr const char* kHeartBeatErrorGame = "q7m4";

    // POST "/characters" with the account token: "account_id" when given, else "account_name". Both
    // empty: answered at once with kBothIdsEmpty, nothing sent. Key-logged before and after.
    static void CharacterList(const std::string& accountId, GatewayCallback callback, const std::string& accountName);
    // The same list with a channel's access token, without the account token.
    static void BindCharacterList(const std::string& accountId, const std::string& accessToken,
                                  GatewayCallback callback, const std::string& accountName);
    // POST "/character/create" with the account token; "meta_info" only when not empty.
    static void CharacterCreate(const std::string& accountId, const std::string& serverId, GatewayCallback callback,
                                const std::string& metaInfo = {});
    // GET "/characters/query/or/create" with the account token: every member of the client
    // information in its order but "client_id" (the helper adds its own).
    static void CharacterQueryOrCreate(GatewayCallback callback, const SDKCore::ParamMap& clientInfo);
    // POST "/authorize/character" with the account token; a successful answer uploads the extra
    // information, and every answer starts the heartbeat (once per process).
    static void CharacterAuthorize(const std::optional<std::string>& characterId,
                                   const std::optional<std::string>& scope, GatewayCallback callback,
                                   bool needCharacterIds, const std::optional<std::string>& deviceId = std::nullopt);
    // A character id authorizes it ("auth,pay,message", no ids); else a server id creates one for
    // the current account; else (false, kSwitchIdsEmpty, "").
    static void SwitchCharacter(const std::string& serverId, const std::string& characterId, GatewayCallback callback);
    // POST "/authorize/character/extrainfo" with the character token: "extra_info" = ExtraInfo().
    static void UploadLogExtraInfo(OnVynFinish<std::string> finish = nullptr);
    // The device's extra information: a JSON object of 22 texts in their order; "" when it cannot be
    // collected (no init parameter for the current channel among others).
    static std::string ExtraInfo();
    // Posts "locale_country" to "/character/heartbeat" with the character token; the reply's
    // server time sets the services clock; a failed heartbeat may be reported once per process.
    static void SendHeartBeatLog(const std::string& countryCode);
    // Hands the character to the Android channel SDK.
    static void SubmitCharacterInfo(SubmitCharacterType type, const SDKCharacterInfo& info);

    // GET "/entrance" with the client id, the bundle id and, when not blank, the udid as header.
    static void GetEntrance(GatewayCallback callback, const std::string& udid);
    // GET "/client/config" with the client id and the udid.
    static void GetClientConfig(const std::string& udid, GatewayCallback callback);

    // One key-event record: texts in the order they are written.
    using LogRecord = std::vector<std::pair<std::string, std::string>>;
    // Posts {"action","code","msg","platform","common_param"} to the collector's "/sdklog/upload",
    // signed; the callback gets the transport's (success, message, reply body) at a pump. A
    // failure before sending is logged and not answered.
    static void UploadLogInfo(const std::string& action, const std::string& code, const std::string& msg,
                              const std::string& platform, const std::string& commonParam, GatewayCallback callback);
    // Posts the records as one JSON array to "/sdklog/batchupload", signed. Success only when the
    // transport succeeded and the reply is an object whose "success" reads true. A failure before
    // sending (no records among them) is logged and answered (false, why, "").
    static void UploadBatchLog(const std::vector<LogRecord>& logs, GatewayCallback callback);
    // A record as a compact JSON object, in its order.
    static std::string RecordJson(const LogRecord& record);
};
HOST_ENUM_NAMES(SDKGateway::SubmitCharacterType, RoleLogin, CreateRole, RoleLevel);

}  // namespace Vyn
