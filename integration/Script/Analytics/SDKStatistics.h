// Qor::SDKStatistics: the app-side analytics module, one of the registry's adapters. Its start-up
// starts the outside analytics adapters and the record pipeline and opens a log session; each
// Trace operation builds one analytics record with the common head (test flag, the table's
// sequence number from the preferences, game code, player, time, session) and hands it to the
// pipeline; a few go to the attribution and app-platform adapters instead. The state is the
// process's (the instance holds none). Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Runtime/SDK/SDKBase.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "integration/Script/SDK/IAppInfoProvider.h"
#include "integration/Script/SDK/IPurchaseInfo.h"

namespace Qor {

class SDKStatistics : public SDKBase, public ISDKContextChanged, public IApplicationPause {
public:
    using Args = std::optional<std::vector<std::string>>;
    // The app's social-SDK app id handed to the attribution SDK.
    static constexpr const char* kFacebookAppId = "1000000000000001";
    static constexpr const char* kTooManyAttributes = "打点事件参数过多....";

    void Init(const std::shared_ptr<ISDKContext>& context) override;
    void OnContextChanged(const std::shared_ptr<ISDKContext>& context) override;
    void OnApplicationPause(bool isPause) override;

    // A new session id (32 lowercase hexadecimal digits), then the network-info record.
    void StartLogSession();
    static const std::string& SessionID();
    static void SetSessionID(std::string id);
    // The stored value under `key` (0 when absent or unreadable); stores it plus one.
    static std::int64_t IncrementSID(const std::string& key);
    static std::int32_t TestFlag();
    static std::string UserID();

    void TraceUserEvent(const std::string& evtName, const std::string& evtParam, const Args& args);
    void TraceUserClick(const std::string& controlID, const std::string& fromPageID, const std::string& toPageID,
                        const std::string& businessName, const Args& args);
    void TraceUserFte(const std::string& eventId, const std::string& taskId, const std::string& taskType,
                      const Args& args);
    void TraceUserSetting(const std::string& beforeValue, const std::string& afterValue, const Args& args);
    // The keys of `jsonAttrs` must differ from "udid".
    void TraceApplicationLog(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& jsonAttrs);
    void TraceApplicationLog(const std::string& evtName, const std::string& evtParam, const Args& args,
                             bool withDeviceInfo);
    void TraceInGameMail(const std::string& mailID, const std::string& mailType, const std::string& mailActionType,
                         const std::string& mailActionOwner, const std::string& mailSubObject,
                         const std::string& sender, const std::string& senderType, const std::string& receiver,
                         const std::string& receiverType, const std::string& activityId,
                         const std::string& activityType, const std::string& content, const std::string& attachment,
                         const std::optional<std::map<std::string, std::string>>& rewardList, const Args& args);
    void TraceClientNetWorkInfo();
    static void TraceClientHttpRequest(const std::string& version, const std::string& scheme, const std::string& host,
                                       int port, const std::string& path, const std::string& method, int code,
                                       const std::string& errorMessage, const std::string& remoteAddress,
                                       int timeTotal, int timeNameLookUp, int timeConnect, int timeAppConnect,
                                       int timeStartTransfer);
    static void TraceClientTcpConnect(const std::string& connectionId, const std::string& reason,
                                      const std::string& scheme, const std::string& host, int port,
                                      const std::string& errorMessage, const std::string& remoteAddress,
                                      int timeNameLookUp, int timeConnect, int timeAppConnect, int timeStartTransfer);
    static void TraceClientTcpDisconnect(const std::string& connectionId, const std::string& reason,
                                         const std::string& errorMessage, std::int64_t duration);
    static void TraceClientHeartbeatLatency(const std::string& connectionId, std::int64_t heartBeatTimes,
                                            std::int64_t timeSum, std::int64_t timeMin, std::int64_t timeMax,
                                            std::int64_t timeP25, std::int64_t timeP50, std::int64_t timeP75,
                                            std::int64_t timeP99);
    void TraceFps(const std::string& curQuality, const std::string& curStage, const std::vector<int>& fpsList,
                  float fpsListDuration);

    void TraceDNU();
    void TraceLogin(const std::string& userID);
    void TracePurchase(const IPurchaseInfo& info, int count);
    void TraceRetainPrediction(double value);

private:
    static void SetProvider(const std::shared_ptr<ISDKContext>& context);
};

}  // namespace Qor
