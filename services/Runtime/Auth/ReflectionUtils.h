// Vyn::Utils::ReflectionUtils: calls a named operation of a login channel adapter that the caller
// knows only by its class and operation names. The names are a closed list, written here (never
// taken from a reply or a file); the adapter answers them itself. Main thread.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "host/base/Any.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn::Utils {

class ReflectionUtils {
public:
    static ReflectionUtils& GetInstance();

    // Whether (type, operation) is one of the operations other parts may call this way.
    static bool IsKnownOperation(std::string_view typeName, std::string_view operationName);

    // The operation's result; empty for no adapter, an adapter of another class, a name outside
    // the list, an operation the adapter does not offer, or a failure (logged
    // "ReflectionInvoke cause exception, e = ...").
    Host::Any ExecuteReflection(Login::Proxy* proxy, std::string_view typeName, std::string_view operationName,
                                const std::vector<Host::Any>& args = {});
    // The map's adapter for `platform` (none when the map lacks it), then as above.
    Host::Any ExecuteReflection(const std::map<Login::Platform, Login::Proxy*>* proxies, Login::Platform platform,
                                std::string_view typeName, std::string_view operationName,
                                const std::vector<Host::Any>& args = {});
};

}  // namespace Vyn::Utils
