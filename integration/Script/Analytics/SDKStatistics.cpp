/*
 * Builds analytics records and passes them to KinesisAnalytics, and sends a few events straight to
 * Adjust and Firebase. Init stores the context, starts the adapters and then opens a log session,
 * whose first record already needs all of that. A typical Trace method picks its table, lets
 * NewRecord fill the common head, sets its own fields and ends in Send. The head draws on the
 * shared State (context and session id) and on a counter per table in the preferences, so it
 * reflects the moment of the call. Extra arguments become numbered attributes in the record's JSON
 * map.
 */
#include "integration/Script/Analytics/SDKStatistics.h"

#include <utility>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Common/CommonTime.h"
#include "core/Runtime/Utils/NetUtils.h"
#include "host/base/Guid.h"
#include "host/base/Log.h"
#include "host/base/Format.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/AdjustAnalytics.h"
#include "integration/Script/Analytics/AdjustSettings.h"
#include "integration/Script/Analytics/FacebookAnalytics.h"
#include "integration/Script/Analytics/FirebaseAnalytics.h"
#include "integration/Script/Analytics/KinesisAnalytics.h"
#include "integration/Script/Analytics/KinesisConfig.h"
#include "integration/Script/Analytics/Records/AnalyticsRecords.h"
#include "integration/Script/SDK/ISDKInfoProvider.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Qor {

namespace {
// The running host's state: the provider (with its context) and the session id.
struct State {
    // Used for the detached state in TheState, which is built without an engine context.
    State() = default;
    // The form EngineLocal builds for a running host; the context itself is not needed.
    explicit State(Host::EngineContext&) {}
    // Owns the object that provider points into, so the two must be replaced together.
    std::shared_ptr<ISDKContext> context;
    // The same object as context, seen through its IAppInfoProvider side and not owned here. Null
    // until SetProvider has run.
    IAppInfoProvider* provider = nullptr;
    // Empty until StartLogSession or SetSessionID sets it; NewRecord copies it into each record
    // that has a session field.
    std::string sessionId;
};
Host::EngineLocal<State> g_state;

// Gives callers a reference they can use without a null check. With no host they all share the one
// static object, where the provider is null unless SetProvider ran on it.
State& TheState() {
    // Without a host: a state of its own, which nothing keeps.
    static State detached;
    State* state = g_state.Get();
    return state ? *state : detached;
}

// Only reports an excess through D::Error. Nothing here shortens the list, and AddAttributes later
// walks all of it. An absent list passes, as does one of exactly limit entries.
void CheckCount(const SDKStatistics::Args& args, std::size_t limit) {
    if (args && args->size() > limit) D::Error(SDKStatistics::kTooManyAttributes);
}

// Numbers the values from 1 in list order: {"a", "b"} becomes attribute1 = "a" and attribute2 =
// "b". An absent list leaves the map untouched. Position is the only key, so inserting an argument
// in the middle at a call site shifts the meaning of those after it.
void AddAttributes(RecordMap& attrs, const SDKStatistics::Args& args) {
    if (!args) return;
    for (std::size_t i = 0; i < args->size(); ++i) attrs.Set("attribute" + std::to_string(i + 1), (*args)[i]);
}

// The head of every record but the settings one: the counter of the table advances here.
template <typename R>
std::shared_ptr<R> NewRecord(const QorConfig::KinesisConfig::EventInfo& table, bool withUserId = true) {
    // The counter key is built from the table's event name, so renaming a table starts its
    // numbering again at 0. The number is used up here, before the record is filled or sent.
    const std::int64_t sid = SDKStatistics::IncrementSID("Kinesis_" + table.EventName);
    auto record = std::make_shared<R>();
    record->SetTestFlag(SDKStatistics::TestFlag());
    record->SetSid(sid);
    record->SetGameCd(QorConfig::KinesisConfig::GameCD);
    // Decided at compile time: a record type without SetUserId still compiles and simply gets no
    // user id. withUserId lets a caller leave the field unset on a type that does have it.
    if constexpr (requires { record->SetUserId(std::string()); })
        if (withUserId) record->SetUserId(SDKStatistics::UserID());
    record->SetCreatedAt(Common::GetUtcTime());
    // The same compile-time test for the session id. A caller that wants another value must set it
    // after NewRecord returns, as TraceInGameMail does.
    if constexpr (requires { record->SetSessionId(std::string()); }) record->SetSessionId(SDKStatistics::SessionID());
    return record;
}

// The event name given here is the one NewRecord counts under, so both must be handed the same
// table; otherwise a record would carry another table's number.
void Send(const QorConfig::KinesisConfig::EventInfo& table, AnalyticsRecordPtr record) {
    KinesisAnalytics::TraceEvent(table.EventName, table.ParameterName, std::move(record));
}

// Empty text when no provider is set, so application logs can be written before Init.
std::string ProviderUdid() {
    const IAppInfoProvider* provider = TheState().provider;
    return provider ? provider->UDID() : std::string();
}

// Numbered under "Kinesis_pb_client_application_log", as every table.
std::shared_ptr<ClientApplicationLog> NewApplicationLog(const std::string& eventName) {
    auto record = NewRecord<ClientApplicationLog>(QorConfig::KinesisConfig::Event_Application_Log);
    record->SetEventName(eventName);
    record->SetAppVersion(Vyn::Foundation::AppVersion());
    return record;
}

// Maps the platform's reachability number to the text stored in the record. Values other than 1
// and 2, including 0, count as not reachable.
std::string ReachabilityName(int reachability) {
    switch (reachability) {
        case 1: return "ReachableViaCarrierDataNetwork";
        case 2: return "ReachableViaLocalAreaNetwork";
        default: return "NotReachable";
    }
}
}  // namespace

// Requires a context that implements IAppInfoProvider, because the cast result is used at once;
// both callers test the cast first. The context is stored before the provider so that the raw
// pointer refers to an object the state keeps alive. The device id is registered with Adjust only
// when it is not empty.
void SDKStatistics::SetProvider(const std::shared_ptr<ISDKContext>& context) {
    State& state = TheState();
    state.context = context;
    state.provider = dynamic_cast<IAppInfoProvider*>(context.get());
    const std::string udid = state.provider->UDID();
    if (!udid.empty()) AdjustAnalytics::AddSessionCallbackParameter("open_udid", udid);
}

// Starts everything in a fixed order: context, outside adapters, record pipeline, log session. A
// null context or one without IAppInfoProvider is logged and ends the call before anything is
// stored or started.
void SDKStatistics::Init(const std::shared_ptr<ISDKContext>& context) {
    auto* provider = dynamic_cast<IAppInfoProvider*>(context.get());
    if (!provider) {
        // The null test comes before typeid because there is no object to name for a null context;
        // the message then ends with empty text.
        Host::Log::Error(Host::Format("Invalid sdk context: {0}", context ? Host::TypeNameOf(typeid(*context)) : std::string()));
        return;
    }
    SetProvider(context);
    const bool debug = context->Debug();
    // Firebase is left out only on x86 devices that are not ChromeOS: an x86 device reporting
    // ChromeOS starts it, and so does any non-x86 device.
    if (provider->ChromeOS() || !provider->X86()) FirebaseAnalytics::Init(debug);
    // Adjust is started on Android only, with the tracking request made before its own Init.
    if (Vyn::Foundation::Platform() == Host::PlatformKind::Android) {
        AdjustAnalytics::RequestTrackingAuthorization();
        Host::Log::Info("AdjustAnalytics.Init FacebookAnalytics.AppID===--" + FacebookAnalytics::AppID());
        AdjustAnalytics::Init(debug, kFacebookAppId, provider->ChannelIdentifier());
    }
    // Gets false whatever context->Debug() says; the debug setting reaches the records through
    // TestFlag instead.
    KinesisAnalytics::Init(false);
    // Must come last: it sends a record at once, which needs the provider, the context and the
    // pipeline set up above.
    StartLogSession();
}

// Swaps the context without starting the adapters again or opening a new session. A context that
// is null or lacks IAppInfoProvider is ignored, and the former one stays in use.
void SDKStatistics::OnContextChanged(const std::shared_ptr<ISDKContext>& context) {
    if (dynamic_cast<IAppInfoProvider*>(context.get())) SetProvider(context);
}

void SDKStatistics::OnApplicationPause(bool isPause) {
    AdjustAnalytics::OnApplicationPause(isPause);
}

// The new id is stored before the network record is built, so that record is the first to carry
// it. Calling this again changes the session but not the table counters, which live in the
// preferences.
void SDKStatistics::StartLogSession() {
    TheState().sessionId = Host::Guid::NewGuid().ToString('N');
    TraceClientNetWorkInfo();
}

// Returns a reference into the state, so a held result changes with the next StartLogSession or
// SetSessionID; copy it to keep the old id.
const std::string& SDKStatistics::SessionID() {
    return TheState().sessionId;
}

void SDKStatistics::SetSessionID(std::string id) {
    TheState().sessionId = std::move(id);
}

// Returns the number to use now and stores the next one. A missing key gives 0 and stores "1";
// "41" gives 41 and stores "42".
std::int64_t SDKStatistics::IncrementSID(const std::string& key) {
    std::int64_t value = 0;
    const std::string text = Host::Preferences::GetString(key, "0");
    try {
        std::size_t used = 0;
        value = std::stoll(text, &used);
        // stoll stops at the first character that is not a digit, so "12x" reads as 12 with used =
        // 2 of 3 characters. Such partly numeric text is rejected and counting restarts at 0.
        if (used != text.size()) value = 0;
    } catch (const std::exception&) {
        value = 0;
    }
    Host::Preferences::SetString(key, std::to_string(value + 1));
    return value;
}

// 1 when the current context is in debug mode, 0 otherwise or with no context. It is read for each
// record, so a context change takes effect from the next one.
std::int32_t SDKStatistics::TestFlag() {
    const State& state = TheState();
    return state.context && state.context->Debug() ? 1 : 0;
}

// Casts the stored context to ISDKInfoProvider, a different interface from the one SetProvider
// requires. A context without it, or no context, gives empty text.
std::string SDKStatistics::UserID() {
    const auto* info = dynamic_cast<const ISDKInfoProvider*>(TheState().context.get());
    return info ? std::to_string(info->PlayerID()) : std::string();
}

// Takes up to nine extra arguments before CheckCount reports, where the click and application log
// methods take five.
void SDKStatistics::TraceUserEvent(const std::string& evtName, const std::string& evtParam, const Args& args) {
    CheckCount(args, 9);
    const auto& table = QorConfig::KinesisConfig::Event_UserEvent;
    auto record = NewRecord<UserEvent>(table);
    record->SetEventName(evtName);
    record->JsonAttrs().Set("EventParamter", evtParam);
    AddAttributes(record->JsonAttrs(), args);
    Send(table, record);
}

void SDKStatistics::TraceUserClick(const std::string& controlID, const std::string& fromPageID,
                                   const std::string& toPageID, const std::string& businessName, const Args& args) {
    CheckCount(args, 5);
    const auto& table = QorConfig::KinesisConfig::Event_UserClick;
    auto record = NewRecord<UserClick>(table);
    record->SetEventId("-1");
    record->SetControlId(controlID);
    record->SetFromPageId(fromPageID);
    record->SetToPageId(toPageID);
    record->SetBusinessName(businessName);
    AddAttributes(record->JsonAttrs(), args);
    Send(table, record);
}

// Passes false to NewRecord, so the user id stays unset on this record; sequence number, time and
// the rest of the head are filled as usual.
void SDKStatistics::TraceUserFte(const std::string& eventId, const std::string& taskId, const std::string& taskType,
                                 const Args& args) {
    const auto& table = QorConfig::KinesisConfig::Event_UserFte;
    auto record = NewRecord<UserFte>(table, false);
    record->SetEventId(eventId);
    record->SetTaskId(taskId);
    record->SetTaskType(taskType);
    AddAttributes(record->JsonAttrs(), args);
    Send(table, record);
}

// Fills its head by hand instead of through NewRecord, so it advances no counter and sets neither
// test flag nor user id. The extra arguments are accepted but not used.
void SDKStatistics::TraceUserSetting(const std::string& beforeValue, const std::string& afterValue, const Args&) {
    const auto& table = QorConfig::KinesisConfig::Event_UserSetting;
    auto record = std::make_shared<UserClientSetting>();
    record->SetGameCd(QorConfig::KinesisConfig::GameCD);
    record->SetCreatedAt(Common::GetUtcTime());
    record->SetSessionId(SessionID());
    record->SetBeforeValue(beforeValue);
    record->SetAfterValue(afterValue);
    Send(table, record);
}

void SDKStatistics::TraceApplicationLog(const std::string& eventName,
                                        const std::vector<std::pair<std::string, std::string>>& jsonAttrs) {
    auto record = NewApplicationLog(eventName);
    // The device id goes in first and the caller's pairs follow in the order of the vector.
    record->JsonAttrs().Add("udid", ProviderUdid());
    for (const auto& [key, value] : jsonAttrs) record->JsonAttrs().Add(key, value);
    Send(QorConfig::KinesisConfig::Event_Application_Log, record);
}

// Unlike the overload with key and value pairs, this one numbers its extra arguments. The fixed
// keys are set before the numbered ones.
void SDKStatistics::TraceApplicationLog(const std::string& evtName, const std::string& evtParam, const Args& args,
                                        bool withDeviceInfo) {
    CheckCount(args, 5);
    auto record = NewApplicationLog(evtName);
    record->JsonAttrs().Set("EventParameter", evtParam);
    record->JsonAttrs().Set("udid", ProviderUdid());
    if (withDeviceInfo) record->JsonAttrs().Set("deviceInfo", Vyn::Foundation::DeviceInfo());
    AddAttributes(record->JsonAttrs(), args);
    Send(QorConfig::KinesisConfig::Event_Application_Log, record);
}

void SDKStatistics::TraceInGameMail(const std::string& mailID, const std::string& mailType,
                                    const std::string& mailActionType, const std::string& mailActionOwner,
                                    const std::string& mailSubObject, const std::string& sender,
                                    const std::string& senderType, const std::string& receiver,
                                    const std::string& receiverType, const std::string& activityId,
                                    const std::string& activityType, const std::string& content,
                                    const std::string& attachment,
                                    const std::optional<std::map<std::string, std::string>>& rewardList,
                                    const Args& args) {
    const auto& table = QorConfig::KinesisConfig::Event_InGameMail;
    auto record = NewRecord<InGameMail>(table);
    // Replaces the session id NewRecord has just set, so this line has to stay after that call.
    record->SetSessionId("");
    record->SetMailId(mailID);
    record->SetMailType(mailType);
    record->SetMailActionType(mailActionType);
    record->SetMailActionOwner(mailActionOwner);
    record->SetMailSubject(mailSubObject);
    record->SetSender(sender);
    record->SetSenderType(senderType);
    record->SetReceiver(receiver);
    record->SetReceiverType(receiverType);
    record->SetActivityId(activityId);
    record->SetActivityType(activityType);
    record->SetContent(content);
    record->SetAttachment(attachment);
    // An absent list leaves the record's rewards as they were created; a present one is copied in
    // the map's key order.
    if (rewardList)
        for (const auto& [key, value] : *rewardList) record->RewardList().Set(key, value);
    AddAttributes(record->JsonAttrs(), args);
    Send(table, record);
}

// Takes a snapshot of platform, app version, locale, address and reachability at the time of the
// call. StartLogSession sends one for each new session; further calls add records under the same
// session id.
void SDKStatistics::TraceClientNetWorkInfo() {
    const auto& table = QorConfig::KinesisConfig::Event_ClientNetworkInfo;
    auto record = NewRecord<ClientNetworkInfo>(table);
    record->SetPlatform(Vyn::Foundation::PlatformName());
    record->SetOSVersion(Vyn::Foundation::GetOperatingSystem());
    record->SetBundleId(Vyn::Foundation::BundleIdentifier());
    record->SetBundleVersion(Vyn::Foundation::AppVersion());
    record->SetLocaleCountry(Vyn::Foundation::LocaleCountryCode());
    record->SetLocaleLanguage(Vyn::Foundation::LocaleLanguageCode());
    record->SetPublicAddress(NetUtils::GetIPAddress());
    record->SetNetworkType(ReachabilityName(Vyn::Foundation::CurrentNetworkReachability()));
    Send(table, record);
}

// The timings are stored as the caller measured them; nothing is computed or checked here. It is
// static, since all it needs comes from the shared state.
void SDKStatistics::TraceClientHttpRequest(const std::string& version, const std::string& scheme,
                                           const std::string& host, int port, const std::string& path,
                                           const std::string& method, int code, const std::string& errorMessage,
                                           const std::string& remoteAddress, int timeTotal, int timeNameLookUp,
                                           int timeConnect, int timeAppConnect, int timeStartTransfer) {
    const auto& table = QorConfig::KinesisConfig::Event_ClientHttpRequest;
    auto record = NewRecord<ClientHttpRequest>(table);
    record->SetVersion(version);
    record->SetScheme(scheme);
    record->SetHost(host);
    record->SetPort(port);
    record->SetPath(path);
    record->SetMethod(method);
    record->SetCode(code);
    record->SetErrorMessage(errorMessage);
    record->SetRemoteAddress(remoteAddress);
    record->SetTimeTotal(timeTotal);
    record->SetTimeNameLookup(timeNameLookUp);
    record->SetTimeConnect(timeConnect);
    record->SetTimeAppConnect(timeAppConnect);
    record->SetTimeStartTransfer(timeStartTransfer);
    Send(table, record);
}

// Connects and disconnects go to separate tables and so are numbered separately; their sequence
// numbers cannot be compared with each other.
void SDKStatistics::TraceClientTcpConnect(const std::string& connectionId, const std::string& reason,
                                          const std::string& scheme, const std::string& host, int port,
                                          const std::string& errorMessage, const std::string& remoteAddress,
                                          int timeNameLookUp, int timeConnect, int timeAppConnect,
                                          int timeStartTransfer) {
    const auto& table = QorConfig::KinesisConfig::Event_ClientTCPConnect;
    auto record = NewRecord<ClientTCPConnect>(table);
    record->SetConnectionId(connectionId);
    record->SetReason(reason);
    record->SetScheme(scheme);
    record->SetHost(host);
    record->SetPort(port);
    record->SetErrorMessage(errorMessage);
    record->SetRemoteAddress(remoteAddress);
    record->SetTimeNameLookup(timeNameLookUp);
    record->SetTimeConnect(timeConnect);
    record->SetTimeAppconnect(timeAppConnect);
    record->SetTimeStarttransfer(timeStartTransfer);
    Send(table, record);
}

void SDKStatistics::TraceClientTcpDisconnect(const std::string& connectionId, const std::string& reason,
                                             const std::string& errorMessage, std::int64_t duration) {
    const auto& table = QorConfig::KinesisConfig::Event_ClientTCPDisconnect;
    auto record = NewRecord<ClientTCPDisconnect>(table);
    record->SetConnectionId(connectionId);
    record->SetReason(reason);
    record->SetErrorMessage(errorMessage);
    record->SetDuration(duration);
    Send(table, record);
}

// The caller supplies finished statistics; this method neither collects samples nor checks that
// the minimum, percentiles and maximum are in order.
void SDKStatistics::TraceClientHeartbeatLatency(const std::string& connectionId, std::int64_t heartBeatTimes,
                                                std::int64_t timeSum, std::int64_t timeMin, std::int64_t timeMax,
                                                std::int64_t timeP25, std::int64_t timeP50, std::int64_t timeP75,
                                                std::int64_t timeP99) {
    const auto& table = QorConfig::KinesisConfig::Event_ClientHeartbeatLatency;
    auto record = NewRecord<ClientHeartbeatLatency>(table);
    record->SetConnectionId(connectionId);
    record->SetHeartBeatTimes(heartBeatTimes);
    record->SetTimeSum(timeSum);
    record->SetTimeMin(timeMin);
    record->SetTimeMax(timeMax);
    record->SetTimeP25(timeP25);
    record->SetTimeP50(timeP50);
    record->SetTimeP75(timeP75);
    record->SetTimeP99(timeP99);
    Send(table, record);
}

void SDKStatistics::TraceFps(const std::string& curQuality, const std::string& curStage,
                             const std::vector<int>& fpsList, float fpsListDuration) {
    const auto& table = QorConfig::KinesisConfig::Event_ClientFps;
    auto record = NewRecord<ClientFps>(table);
    record->SetGameQuality(curQuality);
    record->SetStage(curStage);
    // The time since startup is read when the record is built, not when the samples were taken.
    record->SetSinceStartup(Host::Time::RealtimeSinceStartup());
    // Copies the samples, so the caller may clear or reuse its list afterwards.
    record->FpsArr().assign(fpsList.begin(), fpsList.end());
    record->SetFpsArrDuration(fpsListDuration);
    Send(table, record);
}

// Goes to Adjust alone, under the event configured in AdjustSettings; no record is built and no
// table counter moves.
void SDKStatistics::TraceDNU() {
    AdjustAnalytics::TraceEvent(QorConfig::AdjustSettings::TraceEvent().dnu);
}

void SDKStatistics::TraceLogin(const std::string& userID) {
    // The user id is registered before the login event is traced, so that it is already in place
    // for that event.
    AdjustAnalytics::AddSessionCallbackParameter("user_id", userID);
    AdjustAnalytics::TraceEvent(QorConfig::AdjustSettings::TraceEvent().login);
}

// Firebase receives the whole purchase info, Adjust only the price. The count is not used.
void SDKStatistics::TracePurchase(const IPurchaseInfo& info, int /*count*/) {
    Host::Log::Info(Host::Format("Trace Purchase, productID: {0}, price: {1}, isOldUser: {2}", info.ProductId(),
                                 info.Price(), info.IsOldUser()));
    FirebaseAnalytics::TraceEvent("purchase", info);
    AdjustAnalytics::TracePurchase(QorConfig::AdjustSettings::TraceEvent().purchase, info.Price());
}

// Sends the same value to both adapters under the parameter name "prediction"; only the event
// identifiers differ.
void SDKStatistics::TraceRetainPrediction(double value) {
    FirebaseAnalytics::TraceEvent("predicted_retained_uers", "prediction", value);
    AdjustAnalytics::TraceEvent(QorConfig::AdjustSettings::TraceEvent().retainPrediction, "prediction", value);
}

}  // namespace Qor
