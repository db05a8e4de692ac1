// The payment facade's shared instance, its initialisation and its pay-service requests.
#include "services/Runtime/Pay/SDKPayV3.h"

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Utils::UploadLogUtil;

// The facade's per-host state: its one SDKPayV3 lives in the engine-local slot below, so the
// client and character ids belong to the running host and not to the process.
struct FacadeState {
    explicit FacadeState(Host::EngineContext&) {}
    SDKPayV3 shared;
};
Host::EngineLocal<FacadeState> g_facade;

void LogLine(const std::string& line) {
    // A line is dropped when there is no log instance, so callers need no check of their own.
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string CodeName(SDKPayV3ErrorCode code) {
    return Host::ToString(code);
}

std::string DataText(const Host::Any& data) {
    return Network::Http::HeaderValueText(data, "");
}

void KeyLog(const std::string& action, const std::string& message, const std::string& platform,
            const std::string& extension = {}) {
    if (auto uploads = UploadLogUtil::Instance()) uploads->UploadKeyLogs(action, message, platform, extension);
}

void CallbackLog(const std::string& action, const std::string& code, const std::string& message,
                 const std::string& platform) {
    if (auto uploads = UploadLogUtil::Instance()) uploads->UploadCallback(action, code, message, platform);
}

// The app's callback at a main-thread pump; what it throws is logged there.
void AnswerOnMainThread(SDKPayV3::GeneralCallback callback, SDKPayV3ErrorCode code, std::string message,
                        Host::Any data) {
    // An empty callback queues nothing. The answer is otherwise moved into the closure, because it
    // runs after this function has returned.
    if (!callback) return;
    VynThreadMgr::RunInMainThread(
        [callback = std::move(callback), code, message = std::move(message), data = std::move(data)] {
            // Caught here so that an app callback that throws does not unwind into the main-thread
            // queue.
            try {
                callback(code, message, data);
            } catch (...) {
                Host::Log::Error("Exception in the pay init callback." + Host::CaughtException::Current().message);
            }
        });
}

// The common road of Get and Post. An empty callBack is allowed and drops the reply, which
// RequestLog relies on.
void Request(const std::string& path, SDKCore::Method method, std::shared_ptr<SDKPayV3::Params> params,
             SDKPayV3::SDKPayV3CallBack callBack, std::shared_ptr<SDKPayV3::Params> headers) {
    SDKCore::VYNCharacterRequest(
        SDKPayV3::ServerName, path, method, std::move(params),
        [callBack = std::move(callBack)](bool success, const std::optional<std::string>& message,
                                         const std::optional<std::string>& content) {
            // A missing message becomes "", but the body stays optional, so the receiver can tell
            // no body from an empty one.
            if (callBack) callBack(success, message.value_or(""), content);
        },
        std::move(headers));
}

}  // namespace

SDKPayV3& SDKPayV3::SharedManager() {
    if (FacadeState* state = g_facade.Get()) return state->shared;
    // Process-wide: the stand-in for calls made while no host runs; made anew on every read.
    static thread_local SDKPayV3 none;
    // The reset keeps one caller's values from reaching the next: after
    // SharedManager().SetClientID("a") without a host, SharedManager().ClientID() is "". It also
    // clears what an earlier reference on this thread points at.
    none = SDKPayV3();
    return none;
}

std::shared_ptr<const PayConfig> SDKPayV3::CurrentPayConfig() {
    return Utils::GlobalUtil::Slots()->sPayConfig.Get();
}

void SDKPayV3::Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                    GeneralCallback callback, const PayConfig* payConfig, const Host::Any& extension) {
    // Stored before delegating, because the other Init reads the configuration for its
    // description. It therefore stays in force even if that call refuses the provider or is
    // throttled. The copy frees the caller from keeping payConfig alive.
    Utils::GlobalUtil::Slots()->sPayConfig.Set(payConfig ? std::make_shared<const PayConfig>(*payConfig) : nullptr);
    Init(clientID, provider, characterID, std::move(callback), extension);
}

void SDKPayV3::Init(const std::string& clientID, const std::string& givenProvider, const std::string& characterID,
                    GeneralCallback callback, const Host::Any& extension) {
    // The refusals below call the app's callback directly, so what it throws there ends in this
    // function's handler as well.
    try {
        std::string provider = givenProvider;
        std::string iosProvider;
        // GetIosProviderConfig returns its argument here, so iosProvider equals provider and no
        // replacement happens; the value still appears in the description. A different, non-blank
        // answer would take over the registry lookup, the throttle key and the logs below.
        if (provider == SDKPayV3Proxy::Provider::IOS) {
            iosProvider = GetIosProviderConfig(provider);
            if (!Host::TextUtil::IsNullOrWhiteSpace(iosProvider) && iosProvider != provider) {
                LogLine("Replace ios pay init provider from config." + provider + " " + iosProvider);
                provider = iosProvider;
            }
        }
        std::string description = "clientID: " + clientID + ", provider: " + provider +
                                  ", characterID: " + characterID + ", iosProvider:" + iosProvider;
        if (const auto config = CurrentPayConfig()) description += ", " + config->ToString();
        LogLine("Prepare init vyn pay v3.provider=" + provider + " " + characterID + " " + description);
        KeyLog(UploadLogUtil::CpPayInit, description, provider);

        // Both setters go through one reference, since a second SharedManager() call without a
        // host would wipe the first id. The ids are set before the checks, so a refused Init
        // leaves them changed too.
        SDKPayV3& shared = SharedManager();
        shared.SetClientID(clientID);
        shared.SetCharacterID(characterID);

        // The registry before the throttle: an unknown provider is never throttled.
        const auto channel = SDKPayV3Proxy::P(provider);
        if (!channel) {
            LogLine("Fail init vyn pay v3 while provider not support.provider=" + provider);
            const std::string notSupported = "Provider :" + provider + " not support!";
            if (callback) callback(SDKPayV3ErrorCode::PAY_CP_CHANNEL_NOT_EXIST, notSupported, std::string());
            KeyLog(UploadLogUtil::SDKPayV3Init, CodeName(SDKPayV3ErrorCode::PAY_CP_CHANNEL_NOT_EXIST), notSupported,
                   provider);
            return;
        }
        // The key carries the provider, so "gplay" and "huaweihms" are throttled separately and
        // one does not hold back the other.
        if (Utils::CommonUtil::IsApiInvokedTooQuick("PAY_V3_Init_" + provider, 300)) {
            const std::string line = "Fail init vyn pay v3 while api invoked too quick.provider=" + provider;
            LogLine(line);
            if (callback)
                callback(SDKPayV3ErrorCode::IAS_IN_PROGRESS, Utils::GlobalUtil::sApiRequestInProgress, std::string());
            KeyLog(UploadLogUtil::SDKPayV3Init, line, provider);
            return;
        }
        LogLine("Init vyn pay v3.provider=" + provider);
        // The closure owns its callback and provider because the channel may answer after Init has
        // returned. From here on Init's own callback is moved from and must not be used.
        channel->Init(
            [callback = std::move(callback), provider](SDKPayV3ErrorCode code, const std::string& message,
                                                       Host::Any data) {
                // Any thread: only logs and queues here.
                const std::string name = CodeName(code);
                // Must be taken before data is moved into the queued answer; the logs after that
                // use this text.
                const std::string dataText = DataText(data);
                LogLine("Finish init vyn pay v3.success=" + name + " message=" + message + " provider=" + provider +
                        " data=" + dataText);
                // The callback is copied, not moved, as the closure's captures are const. The
                // answer is only queued, so the app may see it before or after the log uploads
                // below.
                AnswerOnMainThread(callback, code, message, std::move(data));
                KeyLog(UploadLogUtil::CpPayInitCallback,
                       Host::Format("success: {0}, message: {1}, data: {2}", name, message, dataText), provider);
                // Success ends with the one key log above; a failure adds the callback report and
                // a second key log.
                if (code == SDKPayV3ErrorCode::IAS_SUCCESS) return;
                // With message "m" and data text "d" the report reads "msg=message:m, data:d
                // data=d".
                CallbackLog(UploadLogUtil::CN_CHANNEL_PAY_INIT, name,
                            "msg=" + ("message:" + message + ", data:" + dataText) + " data=" + dataText, provider);
                KeyLog(UploadLogUtil::SDKPayV3InitCallback,
                       Host::Format("channel init fail:{0} msg={1} data={2}", name, message, dataText), provider);
            },
            extension);
    } catch (...) {
        // Covers only what runs during the call; an answer the channel gives later on is outside
        // this try.
        Host::Log::Error("Exception init vyn pay v3." + Host::CaughtException::Current().message);
    }
}

void SDKPayV3::Get(const std::string& path, std::shared_ptr<Params> params, SDKPayV3CallBack callBack) {
    Request(path, SDKCore::Method::Get, std::move(params), std::move(callBack), nullptr);
}

void SDKPayV3::Post(const std::string& path, std::shared_ptr<Params> params, SDKPayV3CallBack callBack,
                    std::shared_ptr<Params> headers) {
    Request(path, SDKCore::Method::Post, std::move(params), std::move(callBack), std::move(headers));
}

void SDKPayV3::GetServerInfo(SDKPayV3CallBack callBack) {
    Get("/info", nullptr, std::move(callBack));
}

void SDKPayV3::GetServerStatus(SDKPayV3CallBack callBack) {
    Get("/status", nullptr, std::move(callBack));
}

void SDKPayV3::RequestLog(std::shared_ptr<Params> params) {
    Post("/order/payment/state/upload", std::move(params), nullptr);
}

void SDKPayV3::LogPosted(const std::string& what, const Params& params) {
    // Returns before the JSON is built when there is no log instance to take it.
    if (!Utils::LogUtil::I()) return;
    // The ordered type keeps the parameters in their given order; the plain json type would sort
    // them by key.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Each value is written as a JSON string, whatever type it held.
    for (const auto& [key, value] : params) json[key] = DataText(value);
    // Goes through CredentialText and not LogLine, so that the tokens are masked. The replace
    // handler matters: by default dump throws on invalid UTF-8, while here the bad bytes become
    // replacement characters and the line is still logged.
    CredentialText::Log("Posted " + what + "." +
                        json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace Vyn
