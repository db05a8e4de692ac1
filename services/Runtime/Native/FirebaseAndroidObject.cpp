#include "services/Runtime/Native/FirebaseAndroidObject.h"

#include <exception>
#include <memory>
#include <vector>

#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

using Platform::Android::FromValue;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;

namespace {

struct Wrapper {
    explicit Wrapper(Host::EngineContext&) {}
    FirebaseAndroidObject object;
};
Host::EngineLocal<Wrapper> g_wrapper;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

}  // namespace

FirebaseAndroidObject* FirebaseAndroidObject::Instance() {
    Wrapper* wrapper = g_wrapper.Get();
    return wrapper ? &wrapper->object : nullptr;
}

FirebaseAndroidObject::FirebaseAndroidObject() {
    try {
        androidInstance = JavaClass(kClass).CallStatic<JavaObject>("getInstance");
        if (!androidInstance) Log("Fail new firebase push android instance.");
    } catch (const std::exception& e) {
        androidInstance = {};
        Log(std::string("Exception new firebase push android instance.") + e.what());
    }
}

namespace {

// The Android side's completion listener; it answers on the thread that calls it.
std::shared_ptr<JavaProxy> FinishProxy(FirebaseAndroidObject::FinishCallback callback) {
    auto finish = std::make_shared<JavaProxy>("com.vyn.sdk.core.OnSDKFinish");
    finish->On("onSdkFinish", [callback](const std::vector<Value>& args) -> Value {
        if (callback && args.size() >= 3) {
            callback(true, FromValue<std::int32_t>(args[0]), FromValue<std::string>(args[1]),
                     FromValue<std::optional<std::string>>(args[2]));
        }
        return {};
    });
    return finish;
}

std::shared_ptr<JavaProxy> ChangeProxy(FirebaseAndroidObject::TextCallback callback) {
    auto change = std::make_shared<JavaProxy>("com.vyn.sdk.core.OnSDKChange");
    change->On("onSdkChanged", [callback](const std::vector<Value>& args) -> Value {
        if (callback)
            callback(args.empty() ? std::string() : FromValue<std::optional<std::string>>(args[0]).value_or(""));
        return {};
    });
    return change;
}

}  // namespace

bool FirebaseAndroidObject::Finishing(const char* method, const char* missingLine, FinishCallback callback) {
    if (!androidInstance) {
        Log(missingLine);
        if (callback) callback(false, kAndroidInstanceNull, "Android instance null.", std::nullopt);
        return false;
    }
    const std::string name = method;
    if (name == "checkDependencyAvailable") {
        androidInstance.Call(name, Utils::CommonUtil::GetAndroidCurrentActivity(), FinishProxy(std::move(callback)));
        return true;
    }
    return androidInstance.Call<bool>(name, Utils::CommonUtil::GetAndroidCurrentActivity(),
                                      FinishProxy(std::move(callback)));
}

void FirebaseAndroidObject::CheckDependencyAvailable(FinishCallback callback) {
    Finishing("checkDependencyAvailable", "Fail check firebase dependency available while android instance null.",
              std::move(callback));
}

bool FirebaseAndroidObject::RequestToken(FinishCallback callback) {
    return Finishing("requestToken", "Fail request firebase push token while android instance null.",
                     std::move(callback));
}

bool FirebaseAndroidObject::RequestPermission(FinishCallback callback) {
    return Finishing("requestPermission", "Fail request firebase permission id while android instance null.",
                     std::move(callback));
}

bool FirebaseAndroidObject::RequestInstanceId(InstanceIdCallback callback) {
    return Finishing("requestInstanceId", "Fail request firebase instance id while android instance null.",
                     std::move(callback));
}

bool FirebaseAndroidObject::AuthInitEnabled(bool enabled) {
    return androidInstance && androidInstance.Call<bool>("authInitEnabled", enabled);
}

bool FirebaseAndroidObject::SetTokenReceivedListener(TextCallback callback) {
    return androidInstance && androidInstance.Call<bool>("setTokenUpdateListener", ChangeProxy(std::move(callback)));
}

bool FirebaseAndroidObject::SetMessageReceivedListener(TextCallback callback) {
    return androidInstance &&
           androidInstance.Call<bool>("setMessageReceivedListener", ChangeProxy(std::move(callback)));
}

bool FirebaseAndroidObject::Initial() {
    return androidInstance &&
           androidInstance.Call<bool>("initial", Utils::CommonUtil::GetAndroidCurrentActivity(), JavaObject());
}

}  // namespace Vyn
