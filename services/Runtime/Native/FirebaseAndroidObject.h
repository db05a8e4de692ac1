// Vyn::FirebaseAndroidObject: the one wrapper of the Android push class
// com.vyn.sdk.push.firebase.FirebasePush, made on first use: its dependency check, token,
// permission and instance-id requests, its token and message listeners. Main thread; the Android
// side answers the callbacks on its own thread.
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
    using FinishCallback = InstanceIdCallback;
    // A token or message text from the Android side ("" when it gives none), on its thread.
    using TextCallback = std::function<void(const std::string& text)>;

    // The running host's wrapper; its Android instance is none (logged) when the class has none.
    static FirebaseAndroidObject* Instance();
    FirebaseAndroidObject();

    // Each hands a finish proxy wrapping the callback (which may be empty) to the Android instance.
    // Without an instance: logged, the callback at once with (false, 2007, "Android instance
    // null.", none), and false. What the Android call raises reaches the caller.
    void CheckDependencyAvailable(FinishCallback callback);
    bool RequestToken(FinishCallback callback);
    bool RequestPermission(FinishCallback callback);
    bool RequestInstanceId(InstanceIdCallback callback);
    // Without an instance: false.
    bool AuthInitEnabled(bool enabled);
    bool SetTokenReceivedListener(TextCallback callback);
    bool SetMessageReceivedListener(TextCallback callback);
    bool Initial();

private:
    bool Finishing(const char* method, const char* missingLine, FinishCallback callback);

    Platform::Android::JavaObject androidInstance;
};

}  // namespace Vyn
