#include "services/Runtime/Native/GoogleAdvertisingId.h"

#include <exception>
#include <memory>
#include <optional>

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace sdkvyn::Runtime::Native {

using Platform::Android::JavaClass;
using Platform::Android::Value;

namespace {
struct Handle {
    explicit Handle(Host::EngineContext&) {}
    std::optional<JavaClass> _androidAdvertisingId;
};
Host::EngineLocal<Handle> g_handle;
}  // namespace

AndroidAdvertisingIdListener::AndroidAdvertisingIdListener(Callback callback)
    : JavaProxy(kInterface), _callback(std::move(callback)) {
    On("onAdvertisingIdLoad", [this](const std::vector<Value>& args) -> Value {
        if (!_callback) return {};
        const std::string id = args.empty() ? std::string() : Platform::Android::FromValue<std::string>(args[0]);
        Vyn::VynThreadMgr::RunInMainThread([callback = _callback, id] { callback(id); });
        return {};
    });
}

JavaClass GoogleAdvertisingId::AndroidAdvertisingId() {
    Handle* handle = g_handle.Get();
    if (!handle) return JavaClass(kClass);
    if (!handle->_androidAdvertisingId) handle->_androidAdvertisingId.emplace(kClass);
    return *handle->_androidAdvertisingId;
}

void GoogleAdvertisingId::LoadAdvertisingId(AndroidAdvertisingIdListener::Callback callback) {
    try {
        const JavaClass advertisingId = AndroidAdvertisingId();
        advertisingId.CallStatic("loadAdvertisingId", Vyn::Utils::CommonUtil::GetAndroidCurrentActivity(),
                                 std::make_shared<AndroidAdvertisingIdListener>(callback));
    } catch (const std::exception& e) {
        if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I())
            log->Log(Host::Format("Exception load advertising id.e={0}", e.what()));
        if (callback) callback("");
    }
}

}  // namespace sdkvyn::Runtime::Native
