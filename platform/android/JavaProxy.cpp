#include "platform/android/JavaProxy.h"

#include "platform/android/AndroidException.h"

namespace Platform::Android {

Value JavaProxy::Invoke(const std::string& method, const std::vector<Value>& args) {
    auto it = handlers_.find(method);
    if (it == handlers_.end()) {
        throw AndroidException("java.lang.NoSuchMethodError",
                               "no method '" + method + "' in interface " + interfaceName_);
    }
    return it->second(args);
}

}  // namespace Platform::Android
