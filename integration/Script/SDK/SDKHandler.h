// Qor::SDKHandler: the app's one door into the services layer. At boot it registers and starts the
// app-side adapters (analytics, the two share adapters unless on an x86 device that is not
// ChromeOS, crash reports), fills the services client's start-up arguments from the app's
// provider and starts the client's hub; afterwards it hands out the analytics module, the
// entrance request, the rewarded ads and the client's exit callback. Static state of the running
// host. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Runtime/SDK/ISDKContext.h"
#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Task.h"
#include "integration/Script/Analytics/SDKStatistics.h"
#include "integration/Script/SDK/IAppInfoProvider.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace SDK {

// The push channel's app key and secret handed to the services client. Deployment values: the
// packaged asset ("BaiduAppSettings") ships them empty; the secret is never logged.
class BaiduAppSettings : public Qor::Settings::QorProjectSetting<BaiduAppSettings> {
public:
    static std::string AppKey();
    static std::string AppSecret();

    std::string appKey;
    std::string appSecret;

private:
    HOST_REFLECTED;
};

}  // namespace SDK

namespace Qor {

// The name-service addresses by edition and environment (the provider picks one) and the client
// keys by environment. Deployment values: the packaged asset ("NamesSettings") ships them empty.
class NamesSettings : public Settings::QorProjectSetting<NamesSettings> {
public:
    static std::shared_ptr<const NamesSettings> Current();

    std::string BaiduAppKey;
    std::string BaiduAppSecret;
    std::string DomesticGoldNamesAddress;
    std::string DomesticBetaNamesAddress;
    std::string GoldNamesAddress;
    std::string BetaNamesAddress;
    std::string DevNamesAddress;
    std::string GoldClientKey;
    std::string BetaClientKey;
    std::string DevClientKey;

private:
    HOST_REFLECTED;
};

}  // namespace Qor

namespace SDK {

// A failed start-up of the services layer (nothing raises it).
class SDKInitializeException : public std::exception {};

}  // namespace SDK

namespace Qor {

class SDKHandler {
public:
    // The boot sequence: the adapters, then the services client. `context` must also be an
    // IAppInfoProvider (else an error line, and nothing starts).
    static void Init(std::shared_ptr<ISDKContext> context);
    // The registered analytics module; null before Init.
    static SDKStatistics* Statistics();
    static void SetContext(std::shared_ptr<ISDKContext> context);
    // Waits frames for the services client's start-up; a failed one is started again and the call
    // fails with "Failed to request entrance"; then the local override file or the gateway's entrance.
    static Host::Task<> RequestEntrance();
    static void SetExitCallback(Vyn::SDKLogin::ExitCallBack callback);

    static void InitMaxAds();
    static bool IsMaxAdsReady();
    static void ShowMaxAds(std::function<void(int)> callback);
    static bool IsMaxAdsPlaying();
    static void SetMaxAdsUserID(const std::string& userId);
    static void SetMaxAdsUnitID(const std::string& unitId);

    // The voice-recording bridge over the services client's recorder. The finish callback gets
    // ok = the recording's result was Success, the recorder's message and the recorded seconds;
    // without one the result is dropped. Volume readings and both ends arrive on the recorder's
    // thread, as the recorder hands them on.
    using RecordingVolume = std::function<void(float volume)>;
    using RecordingFinish = std::function<void(bool ok, const std::string& message, float recordedTime)>;
    // `format`: 0, AAC, the only one.
    static void StartRecording(const std::string& path, int format, RecordingVolume onVolume, RecordingFinish onFinish);
    static void StopRecording();
    static bool IsRecording();
    static void PlayRecording(const std::string& path, std::function<void()> onFinish);
    static void StopPlaying();

    // The services client's start-up result: none until its callback arrived.
    static std::optional<bool> VYNInitialized();
    // Starts the services client's hub from the provider. With no services configured (no
    // services file and no name-service address) the hub is not started, one line says so and the
    // start-up counts as failed.
    static void InitVYN();
    // That line.
    static constexpr const char* kNoServicesLine =
        "Services: none configured, the game plays offline. To play against the stand-in services, "
        "run scripts/services and start the game with --services build/services/services.json";
    // The application's version as set at build time.
    static std::string BuildVersion();
};

}  // namespace Qor
