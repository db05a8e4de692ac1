/*
 * Registers a live activity's push token with the message service and passes the outcome to the
 * manager's open callback. The manager lives in a holder that belongs to the running engine, so
 * Instance can turn null between a request and its reply. The reply therefore goes through the
 * main-thread queue and looks the manager up again there. The template parameter's map is built
 * here too.
 */
#include "services/Runtime/LiveActivity/LiveActivityManager.h"

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::LiveActivity {

namespace {
struct Holder {
    explicit Holder(Host::EngineContext&) {}
    LiveActivityManager manager;
};
Host::EngineLocal<Holder> g_holder;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

SDKCore::ParamMap LiveActivityTemplateParam::ToDictionary() const {
    SDKCore::ParamMap dictionary;
    dictionary["templateId"] = TemplateId;
    dictionary["liveActivityName"] = LiveActivityName;
    // Append runs last, so a derived class can replace the two entries above as well as add its
    // own.
    Append(dictionary);
    return dictionary;
}

LiveActivityManager* LiveActivityManager::Instance() {
    Holder* holder = g_holder.Get();
    return holder ? &holder->manager : nullptr;
}

void LiveActivityManager::Init(LiveActivityGotoCallback) {}

void LiveActivityManager::Open(const LiveActivityTemplateParam&, LiveActivityOpenCallback) {}

void LiveActivityManager::End(const std::string&) {}

void LiveActivityManager::UploadPushToken(const std::string& pushToken, const std::string& liveActivityName) {
    Log("LiveActivityManager upload pushToken");
    auto params = std::make_shared<SDKCore::ParamMap>();
    (*params)["push_token"] = pushToken;
    (*params)["name"] = liveActivityName;
    (*params)["bundle_id"] = Utils::CommonUtil::GetBundleId();
    (*params)["endpoint_type"] = std::string("apns");
    // The reply handler captures the activity name by value and not the manager, since the reply
    // may come after this call has returned.
    SDKCore::VYNCharacterRequest(
        Names::ServerName::Message, "/liveactivity/register", SDKCore::Method::Post, params,
        [liveActivityName](bool success, const std::optional<std::string>& message,
                           const std::optional<std::string>& content) {
            if (success) {
                Log("LiveActivityManager UploadPushToken Success." + liveActivityName);
            } else {
                Log("LiveActivityManager UploadPushToken Failed. error is " + message.value_or("") + ",data is " +
                    content.value_or(""));
            }
            // The name is chosen while the reply is handled, and a failure passes an empty one.
            // The callback is read only when the queued step runs, so the one set at that moment
            // is called.
            VynThreadMgr::RunInMainThread([success, name = success ? liveActivityName : std::string()] {
                LiveActivityManager* self = Instance();
                if (self && self->_openCallback) self->_openCallback(success, name);
            });
        });
}

}  // namespace Vyn::LiveActivity
