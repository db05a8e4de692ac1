// Vyn::FirebaseAndroidObject: the one wrapper of the Android push class
// com.vyn.sdk.push.firebase.FirebasePush, made on first use; so far it asks for the push instance
// id. Main thread; the instance id's answer comes on the Android thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"

namespace Vyn {

class FirebaseAndroidObject {
public:
    static constexpr const char* kClass = "com.vyn.sdk.push.firebase.FirebasePush";
    static constexpr int kAndroidInstanceNull = 2007;
    // (success, code, message, data).
    using InstanceIdCallback =
        std::function<void(bool success, int code, const std::string& message, const std::optional<std::string>& data)>;

    // The running host's wrapper; its Android instance is none (logged) when the class has none.
    static FirebaseAndroidObject* Instance();
    FirebaseAndroidObject();

    // Hands a callback proxy to the Android instance and answers its call's bool; the Android side
    // then answers the callback (success true, code, message, the instance id) on its own thread.
    // Without an instance: false, and the callback at once with (false, 2007, "Android instance
    // null.", none). What the Android call raises reaches the caller.
    bool RequestInstanceId(InstanceIdCallback callback);

private:
    Platform::Android::JavaObject androidInstance_;
};

}  // namespace Vyn
