#include "services/Runtime/Native/AndroidNativeProxies.h"

#include <cstdint>

#include "services/Runtime/Core/VynThreadMgr.h"

namespace Vyn {

namespace {

using Platform::Android::Value;

struct Answer {
    std::int32_t code = 0;
    std::string message;
    std::string data;
};

// (int, String, String) as the Android side passes them; a null text reads as "".
Answer Read(const std::vector<Value>& args) {
    Answer answer;
    if (const auto* code = args.size() > 0 ? std::get_if<std::int32_t>(&args[0]) : nullptr) answer.code = *code;
    if (const auto* text = args.size() > 1 ? std::get_if<std::string>(&args[1]) : nullptr) answer.message = *text;
    if (const auto* text = args.size() > 2 ? std::get_if<std::string>(&args[2]) : nullptr) answer.data = *text;
    return answer;
}

// Queues the answer; the callback is the one set when the pump runs it.
template <typename Slot>
Platform::Android::JavaProxy::Handler Queued(std::shared_ptr<Slot> slot) {
    return [slot](const std::vector<Value>& args) -> Value {
        VynThreadMgr::RunInMainThread([slot, answer = Read(args)] {
            if (auto callback = slot->Get()) callback(true, answer.code, answer.message, answer.data);
        });
        return {};
    };
}

}  // namespace

AndroidNativeCallback::AndroidNativeCallback(Callback callback) : JavaProxy(kOnAndroidNativeCallback) {
    _callback->Set(std::move(callback));
    On("OnAndroidNativeCallback", Queued(_callback));
}

AndroidNativeCallback& AndroidNativeCallback::SetCallback(Callback callback) {
    _callback->Set(std::move(callback));
    return *this;
}

AndroidNativeSDKCallback::AndroidNativeSDKCallback(Callback callback) : JavaProxy(kOnSDKFinish) {
    _callback->Set(std::move(callback));
    On("onSdkFinish", Queued(_callback));
}

AndroidNativeSDKCallback& AndroidNativeSDKCallback::SetCallback(Callback callback) {
    _callback->Set(std::move(callback));
    return *this;
}

OnAndroidNativeSDKFinish::OnAndroidNativeSDKFinish(Callback callback) : JavaProxy(kOnSDKFinish) {
    callback_.Set(std::move(callback));
    On("onSdkFinish", [this](const std::vector<Value>& args) -> Value {
        const Answer answer = Read(args);
        OnNativeSdkFinish(answer.code, answer.message, answer.data);
        if (auto callback = callback_.Get()) callback(true, answer.code, answer.message, answer.data);
        return {};
    });
}

void OnAndroidNativeSDKFinish::OnNativeSdkFinish(int, const std::string&, const std::string&) {}

OnAndroidNativeChange::OnAndroidNativeChange(Callback callback) : JavaProxy(kOnSDKChange) {
    callback_.Set(std::move(callback));
    On("onSdkChanged", [this](const std::vector<Value>& args) -> Value {
        const auto* data = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        if (auto callback = callback_.Get()) callback(data ? *data : std::string());
        return {};
    });
}

}  // namespace Vyn
