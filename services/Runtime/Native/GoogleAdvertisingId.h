// sdkvyn::Runtime::Native::GoogleAdvertisingId: asks the Android side for the advertising id when
// the host cannot give it, through com.vyn.sdk.google.ads.AdvertisingId; the answer comes back on
// the main thread. AndroidAdvertisingIdListener is the listener the Android side answers once, on
// its own thread. Main thread, except the listener.
#pragma once

#include <functional>
#include <string>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"

namespace sdkvyn::Runtime::Native {

class AndroidAdvertisingIdListener : public Platform::Android::JavaProxy {
public:
    static constexpr const char* kInterface = "com.vyn.sdk.google.ads.OnAdvertisingIdLoadListener";
    using Callback = std::function<void(const std::string& advertisingId)>;

    // onAdvertisingIdLoad(id) queues the callback with the id on the main thread; without a
    // callback it does nothing.
    explicit AndroidAdvertisingIdListener(Callback callback);

private:
    Callback _callback;
};

class GoogleAdvertisingId {
public:
    static constexpr const char* kClass = "com.vyn.sdk.google.ads.AdvertisingId";

    // The callback gets the id on the main thread, or "" (logged) at once when the call fails.
    static void LoadAdvertisingId(AndroidAdvertisingIdListener::Callback callback);
    // The running host's handle on the class, opened on first use; raises when the class is missing.
    static Platform::Android::JavaClass AndroidAdvertisingId();
};

}  // namespace sdkvyn::Runtime::Native
