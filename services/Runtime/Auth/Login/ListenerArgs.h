// How the social channels read what an Android listener hands them: the arguments must be of the
// listener method's types, in order, else the call is answered as an error (any thread); the
// adapter the answer then reaches (main thread); and the listener methods the channels share.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "host/base/Format.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Login {

// Whether the value is of type T; a Java null counts as a text.
template <typename T>
bool IsArg(const ::Platform::Android::Value& value) {
    if constexpr (std::is_same_v<T, std::string>)
        if (std::holds_alternative<std::monostate>(value)) return true;
    return std::holds_alternative<T>(value);
}

// Whether `args` holds exactly the types `T...`, in order.
template <typename... T>
bool ArgsAre(const std::vector<::Platform::Android::Value>& args) {
    if (args.size() != sizeof...(T)) return false;
    std::size_t index = 0;
    return (IsArg<T>(args[index++]) && ...);
}

// The argument, after ArgsAre; a null text reads "".
template <typename T>
T ArgAt(const std::vector<::Platform::Android::Value>& args, std::size_t index) {
    if constexpr (std::is_same_v<T, std::string>)
        if (std::holds_alternative<std::monostate>(args.at(index))) return std::string();
    return std::get<T>(args.at(index));
}

inline constexpr const char* kWrongListenerArguments = "the listener's arguments are of the wrong type";
// The code a listener's answer of the wrong types reads as.
inline constexpr std::int32_t kWrongListenerCode = -1;

// The adapter of type T registered for the channel, which a listener's answer reaches; null once
// none is (main thread).
template <typename T>
T* RegisteredAs(Login::Platform platform) {
    return dynamic_cast<T*>(Proxy::P(platform));
}

// The listener method onInitResult(boolean success, String message, String data) of the adapter T
// of `platform`: logs `logPrefix` with "True" or "False", sets the adapter's isInit at once and
// queues its OnInitResult for the main thread.
template <typename T>
::Platform::Android::JavaProxy::Handler InitResultHandler(Login::Platform platform, std::string logPrefix) {
    return [platform, logPrefix](const std::vector<::Platform::Android::Value>& args) -> ::Platform::Android::Value {
        const bool typed = ArgsAre<bool, std::string, std::string>(args);
        const bool success = typed && ArgAt<bool>(args, 0);
        CredentialText::Log(logPrefix + (success ? "True" : "False"));
        if (T* self = RegisteredAs<T>(platform)) self->isInit = success;
        VynThreadMgr::RunInMainThread(
            [platform, success, message = typed ? ArgAt<std::string>(args, 1) : std::string(kWrongListenerArguments),
             data = typed ? ArgAt<std::string>(args, 2) : std::string()] {
                if (T* self = RegisteredAs<T>(platform)) self->OnInitResult(success, message, data);
            });
        return {};
    };
}

// The listener method (int code, String message) of the adapter T of `platform`: logs `logPrefix`
// with the message and queues `(adapter.*answer)(code, message)` for the main thread; arguments of
// other types answer (kWrongListenerCode, kWrongListenerArguments).
template <typename T>
::Platform::Android::JavaProxy::Handler StatusHandler(Login::Platform platform, std::string logPrefix,
                                                      void (T::*answer)(std::int32_t, const std::string&)) {
    return [platform, logPrefix,
            answer](const std::vector<::Platform::Android::Value>& args) -> ::Platform::Android::Value {
        const bool typed = ArgsAre<std::int32_t, std::string>(args);
        const std::int32_t code = typed ? ArgAt<std::int32_t>(args, 0) : kWrongListenerCode;
        std::string message = typed ? ArgAt<std::string>(args, 1) : std::string(kWrongListenerArguments);
        CredentialText::Log(logPrefix + message);
        VynThreadMgr::RunInMainThread([platform, answer, code, message = std::move(message)] {
            if (T* self = RegisteredAs<T>(platform)) (self->*answer)(code, message);
        });
        return {};
    };
}

// How a channel reads (code, message) from its listener's arguments; channels differ in what
// they accept.
using StatusReader = std::pair<std::int32_t, std::string> (*)(const std::vector<::Platform::Android::Value>&);

// The listener method `line` names ("<listener> <method>") of the adapter T of `platform`: reads
// (code, message) with the channel's `status`, logs "<line> code: <code>, message: <message>" and
// queues `(adapter.*answer)(code, message)` for the main thread.
template <typename T>
::Platform::Android::JavaProxy::Handler CodeMessageHandler(Login::Platform platform, std::string line,
                                                           StatusReader status,
                                                           void (T::*answer)(std::int32_t, const std::string&)) {
    return [platform, line = std::move(line), status,
            answer](const std::vector<::Platform::Android::Value>& args) -> ::Platform::Android::Value {
        auto [code, message] = status(args);
        CredentialText::Log(Host::Format("{0} code: {1}, message: {2}", line, code, message));
        VynThreadMgr::RunInMainThread([platform, answer, code = code, message = std::move(message)] {
            if (T* self = RegisteredAs<T>(platform)) (self->*answer)(code, message);
        });
        return {};
    };
}

// The listener method (int code, String message, String userId, String token) of a login: as
// StatusHandler, the user id and token kept out of the log ("" for arguments of other types).
template <typename T>
::Platform::Android::JavaProxy::Handler TokenLoginHandler(Login::Platform platform, std::string logPrefix,
                                                          void (T::*answer)(std::int32_t, const std::string&,
                                                                            const std::string&, const std::string&)) {
    return [platform, logPrefix,
            answer](const std::vector<::Platform::Android::Value>& args) -> ::Platform::Android::Value {
        const bool typed = ArgsAre<std::int32_t, std::string, std::string, std::string>(args);
        const std::string message = typed ? ArgAt<std::string>(args, 1) : std::string(kWrongListenerArguments);
        CredentialText::Log(logPrefix + message);
        VynThreadMgr::RunInMainThread([platform, answer, message,
                                       code = typed ? ArgAt<std::int32_t>(args, 0) : kWrongListenerCode,
                                       userId = typed ? ArgAt<std::string>(args, 2) : std::string(),
                                       token = typed ? ArgAt<std::string>(args, 3) : std::string()] {
            if (T* self = RegisteredAs<T>(platform)) (self->*answer)(code, message, userId, token);
        });
        return {};
    };
}

}  // namespace Vyn::Login
