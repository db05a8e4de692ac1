// Qor::D: the framework's logger. Its static operations always write to the engine log; its one
// instance, I(), exists only while the tagged log is enabled and carries the tagged lines of
// DExtensions. Any thread.
#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/base/Any.h"
#include "host/base/Format.h"
#include "host/base/Log.h"

namespace Qor {

namespace Detail {
// Format arguments given one by one, as opposed to one boxed list.
template <typename... Args>
concept FormatArgs = sizeof...(Args) > 0 &&
                     !(sizeof...(Args) == 1 && (std::convertible_to<const Args&, std::span<const Host::Any>> && ...));

// Writes `format` with its arguments to the engine log at `type`; a format that does not fit its
// arguments throws Host::FormatError and writes nothing.
void WriteFormatted(Host::LogType type, std::string_view format, std::span<const Host::FormatArg> args);
void WriteFormatted(Host::LogType type, std::string_view format, std::span<const Host::Any> args);
}  // namespace Detail

class D {
public:
    // The instance while the tagged log is enabled, else null: test it before every tagged line.
    static D* I() { return _isDebug.load(std::memory_order_relaxed) ? &m_Instance : nullptr; }
    // Switches the tagged log; off at start.
    static void SetEnable(bool enable) { _isDebug.store(enable, std::memory_order_relaxed); }

    // Info line: `msg` unchanged, or composite-formatted ("{0}", "{1:N2}") with `para`.
    static void Log(std::string_view msg);
    static void Log(const char* msg) { Log(std::string_view(msg ? msg : "")); }
    static void Log(const std::string& msg) { Log(std::string_view(msg)); }
    template <typename... Args>
    requires Detail::FormatArgs<Args...>
    static void Log(std::string_view msg, const Args&... para) { Formatted(InfoType, msg, para...); }
    static void Log(std::string_view msg, std::span<const Host::Any> para) {
        Detail::WriteFormatted(InfoType, msg, para);
    }
    // An object that is not text writes nothing.
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view> &&
             !std::is_pointer_v<T>) static void Log(const T& /*obj*/) {}

    // Warning line, as Log.
    static void Warning(std::string_view msg);
    template <typename... Args>
    requires Detail::FormatArgs<Args...>
    static void Warning(std::string_view msg, const Args&... para) { Formatted(WarningType, msg, para...); }
    static void Warning(std::string_view msg, std::span<const Host::Any> para) {
        Detail::WriteFormatted(WarningType, msg, para);
    }

    // Error line: `msg` unchanged, or formatted with the arguments through a cached builder. A
    // format that does not fit its arguments throws Host::FormatError to the caller; nothing is logged.
    static void Error(std::string_view msg);
    template <typename... Args>
    requires Detail::FormatArgs<Args...>
    static void Error(std::string_view msg, const Args&... para) { Formatted(ErrorType, msg, para...); }
    static void Error(std::string_view msg, std::span<const Host::Any> para) {
        Detail::WriteFormatted(ErrorType, msg, para);
    }
    // Same as Error(msg).
    static void Notice(std::string_view msg) { Error(msg); }

    // Assertions are not checked here: both forms do nothing.
    static void Assert(bool /*condition*/, std::string_view /*msg*/ = {}) {}
    template <typename... Args>
    static void Assert(bool /*condition*/, std::string_view /*msg*/, const Args&... /*para*/) {}

private:
    D() = default;
    static constexpr Host::LogType ErrorType = Host::LogType::Error, WarningType = Host::LogType::Warning,
                                   InfoType = Host::LogType::Log;

    template <typename... Args>
    static void Formatted(Host::LogType type, std::string_view msg, const Args&... para) {
        const std::array<Host::FormatArg, sizeof...(Args)> list{Host::FormatDetail::MakeArg(para)...};
        Detail::WriteFormatted(type, msg, list);
    }

    // Process-wide: it holds nothing; I() hands it out while debug lines are on.
    static D m_Instance;
    // Process-wide: the app's switch for debug lines, set from its command line before a host starts.
    static std::atomic<bool> _isDebug;
};

}  // namespace Qor
