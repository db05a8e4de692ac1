#include "services/Runtime/Push/FirebaseAndroidObject.h"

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
        androidInstance_ = JavaClass(kClass).CallStatic<JavaObject>("getInstance");
    } catch (const std::exception&) {
        androidInstance_ = {};
    }
    if (!androidInstance_) Log("Fail new firebase push android instance.");
}

bool FirebaseAndroidObject::RequestInstanceId(InstanceIdCallback callback) {
    if (!androidInstance_) {
        Log("Fail request firebase instance id while android instance null.");
        if (callback) callback(false, kAndroidInstanceNull, "Android instance null.", std::nullopt);
        return false;
    }
    // The listener of the Android side's completions; it answers on the thread that calls it.
    auto finish = std::make_shared<JavaProxy>("com.vyn.sdk.core.OnSDKFinish");
    finish->On("onSdkFinish", [callback](const std::vector<Value>& args) -> Value {
        if (callback && args.size() >= 3) {
            callback(true, FromValue<std::int32_t>(args[0]), FromValue<std::string>(args[1]),
                     FromValue<std::optional<std::string>>(args[2]));
        }
        return {};
    });
    return androidInstance_.Call<bool>("requestInstanceId", Utils::CommonUtil::GetAndroidCurrentActivity(), finish);
}

}  // namespace Vyn
