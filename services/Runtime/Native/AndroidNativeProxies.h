// The services client's generic listener objects for the Android side's completion and change
// notifications (the com.vyn.sdk.core listener interfaces). Each wraps one callback, which can be
// replaced; the Android side calls them on its own thread. AndroidNativeCallback and
// AndroidNativeSDKCallback hand the answer to the main thread's queue and read their callback when
// it runs there; OnAndroidNativeSDKFinish and OnAndroidNativeChange call theirs on the Android
// thread. The first argument of a finish callback is always true: the code tells the outcome.
// Hand them over as Platform::Android::ProxyRef (std::shared_ptr). Any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/Delegates.h"

namespace Vyn {

inline constexpr const char* kOnAndroidNativeCallback = "com.vyn.sdk.core.OnAndroidNativeCallback";
inline constexpr const char* kOnSDKFinish = "com.vyn.sdk.core.OnSDKFinish";
inline constexpr const char* kOnSDKChange = "com.vyn.sdk.core.OnSDKChange";

namespace Detail {
// A callback that one thread replaces while another reads it.
template <typename F>
class CallbackSlot {
public:
    void Set(F callback) {
        std::lock_guard lock(mutex_);
        callback_ = std::move(callback);
    }
    F Get() const {
        std::lock_guard lock(mutex_);
        return callback_;
    }

private:
    mutable std::mutex mutex_;
    F callback_;
};
}  // namespace Detail

namespace Detail {
// A listener of (int code, String msg, String data) whose answer is queued for the main thread,
// where the callback set at that moment gets it.
template <typename Self>
class QueuedFinishProxy : public Platform::Android::JavaProxy {
public:
    using Callback = OnVynSDKFinish<std::string>;
    // Returns the proxy itself, to create, set and pass it in one expression.
    Self& SetCallback(Callback callback) {
        _callback->Set(std::move(callback));
        return static_cast<Self&>(*this);
    }

protected:
    QueuedFinishProxy(const char* interfaceName, const char* method, Callback callback);

private:
    std::shared_ptr<CallbackSlot<Callback>> _callback = std::make_shared<CallbackSlot<Callback>>();
};
}  // namespace Detail

// OnAndroidNativeCallback(int code, String msg, String data).
class AndroidNativeCallback : public Detail::QueuedFinishProxy<AndroidNativeCallback> {
public:
    explicit AndroidNativeCallback(Callback callback = {})
        : QueuedFinishProxy(kOnAndroidNativeCallback, "OnAndroidNativeCallback", std::move(callback)) {}
};

// onSdkFinish(int code, String msg, String data).
class AndroidNativeSDKCallback : public Detail::QueuedFinishProxy<AndroidNativeSDKCallback> {
public:
    explicit AndroidNativeSDKCallback(Callback callback = {})
        : QueuedFinishProxy(kOnSDKFinish, "onSdkFinish", std::move(callback)) {}
};

// onSdkFinish(int code, String errorMessage, String data), answered on the calling Android thread
// after OnNativeSdkFinish, which listeners derived from it override to read the answer.
class OnAndroidNativeSDKFinish : public Platform::Android::JavaProxy {
public:
    using Callback = OnVynFinish<std::string>;
    explicit OnAndroidNativeSDKFinish(Callback callback = {});
    void SetCallback(Callback callback) { _callback.Set(std::move(callback)); }
    virtual void OnNativeSdkFinish(int code, const std::string& errorMessage, const std::string& data);

private:
    Detail::CallbackSlot<Callback> _callback;
};

// onSdkChanged(String data), answered on the calling Android thread.
class OnAndroidNativeChange : public Platform::Android::JavaProxy {
public:
    using Callback = OnChange<std::string>;
    explicit OnAndroidNativeChange(Callback callback = {});
    void SetCallback(Callback callback) { _callback.Set(std::move(callback)); }

private:
    Detail::CallbackSlot<Callback> _callback;
};

}  // namespace Vyn
