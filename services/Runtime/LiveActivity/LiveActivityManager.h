// Vyn::LiveActivity::LiveActivityManager: the services client's live activities. On this platform
// (Android) opening, ending and taps do nothing; the registration of an activity's push token with
// the message service ("/liveactivity/register", endpoint type "apns") is the one working step,
// which a platform that delivers live-activity tokens calls. One per running host. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/Runtime/LiveActivity/LiveActivityTemplateParam.h"

namespace Vyn::LiveActivity {

class LiveActivityManager {
public:
    using LiveActivityGotoCallback = std::function<void(const std::string& gotoParam)>;
    using LiveActivityOpenCallback = std::function<void(bool success, const std::string& liveActivityName)>;

    // The running host's manager; null without a host.
    static LiveActivityManager* Instance();

    // Do nothing here and keep nothing.
    void Init(LiveActivityGotoCallback gotoCallback);
    void Open(const LiveActivityTemplateParam& param, LiveActivityOpenCallback openCallback);
    void End(const std::string& liveActivityName);

    // Registers an activity's push token; the open callback (when one is set) hears (true, the
    // name) or (false, "") on the main thread. Called by a platform's token delivery (and tests).
    void UploadPushToken(const std::string& pushToken, const std::string& liveActivityName);

    // The open callback; none on this platform unless a test sets it.
    LiveActivityOpenCallback _openCallback;

private:
    std::string _gotoParam;
    LiveActivityGotoCallback _gotoCallback;
};

}  // namespace Vyn::LiveActivity
