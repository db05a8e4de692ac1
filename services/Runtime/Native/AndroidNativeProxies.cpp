#include "services/Runtime/Native/AndroidNativeProxies.h"

#include <cstdint>

#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

using Platform::Android::Value;

// Outside an unnamed namespace: the queued proxies' template captures it.
namespace Detail {

struct NativeAnswer {
    std::int32_t code = 0;
    std::string message;
    std::string data;
};

// (int, String, String) as the Android side passes them; a null text reads as "".
NativeAnswer ReadNativeAnswer(const std::vector<Value>& args) {
    NativeAnswer answer;
    if (const auto* code = args.size() > 0 ? std::get_if<std::int32_t>(&args[0]) : nullptr) answer.code = *code;
    if (const auto* text = args.size() > 1 ? std::get_if<std::string>(&args[1]) : nullptr) answer.message = *text;
    if (const auto* text = args.size() > 2 ? std::get_if<std::string>(&args[2]) : nullptr) answer.data = *text;
    return answer;
}

template <typename Self>
QueuedFinishProxy<Self>::QueuedFinishProxy(const char* interfaceName, const char* method, Callback callback)
    : JavaProxy(interfaceName) {
    _callback->Set(std::move(callback));
    On(method, [slot = _callback](const std::vector<Value>& args) -> Value {
        VynThreadMgr::RunInMainThread([slot, answer = ReadNativeAnswer(args)] {
            if (auto callback = slot->Get()) callback(true, answer.code, answer.message, answer.data);
        });
        return {};
    });
}

template class QueuedFinishProxy<AndroidNativeCallback>;
template class QueuedFinishProxy<AndroidNativeSDKCallback>;

}  // namespace Detail

OnAndroidNativeSDKFinish::OnAndroidNativeSDKFinish(Callback callback) : JavaProxy(kOnSDKFinish) {
    _callback.Set(std::move(callback));
    On("onSdkFinish", [this](const std::vector<Value>& args) -> Value {
        const Detail::NativeAnswer answer = Detail::ReadNativeAnswer(args);
        OnNativeSdkFinish(answer.code, answer.message, answer.data);
        if (auto callback = _callback.Get()) callback(true, answer.code, answer.message, answer.data);
        return {};
    });
}

void OnAndroidNativeSDKFinish::OnNativeSdkFinish(int, const std::string&, const std::string&) {}

OnAndroidNativeChange::OnAndroidNativeChange(Callback callback) : JavaProxy(kOnSDKChange) {
    _callback.Set(std::move(callback));
    On("onSdkChanged", [this](const std::vector<Value>& args) -> Value {
        const auto* data = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        if (auto callback = _callback.Get()) callback(data ? *data : std::string());
        return {};
    });
}

}  // namespace Vyn
