// Brask::HotFix::PatchHook: the line at the start of every patchable game operation. While no
// patch is loaded it costs one flag test; once the interpreter holds a patch for the operation's
// number, the patch runs in its place with the arguments as Host::Any values and its answer becomes
// the operation's result. Arguments cross as 64-bit integers (integers, enumerations), doubles,
// booleans and texts; anything else reaches the patch as nil, and a patch answers a pointer only as
// nil (the null one). A patch that fails, or answers a value
// that is not of the operation's result type, logs one line and the operation's own body runs.
// Any thread (the interpreter serialises its calls).
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/base/Any.h"

// The patch numbers live with their folders (<folder>/<Folder>PatchNumbers.h); the hook names none.
namespace Brask::HotFix::PatchNo {}

namespace Brask::HotFix {

// What the hook asks of the interpreter that holds the loaded patches.
class IPatchTarget {
public:
    virtual ~IPatchTarget() = default;
    // The patch's answer (an empty Any for nil), or none when no patch has the number or it failed.
    virtual std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any> args) = 0;
};

class PatchHook {
public:
    // True while patches are loaded: the one test a patchable operation makes.
    static bool Active() { return active_.load(std::memory_order_relaxed); }

    // Makes `target` the one that answers the hooks (null: none, the hooks fall silent again).
    static void Install(IPatchTarget* target);
    // Clears the hooks when `target` is the installed one.
    static void Uninstall(IPatchTarget* target);

    // An argument as the patch sees it.
    template <typename T>
    static Host::Any Arg(const T& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>)
            return value;
        else if constexpr (std::is_enum_v<D>)
            return static_cast<std::int64_t>(value);
        else if constexpr (std::is_integral_v<D>)
            return static_cast<std::int64_t>(value);
        else if constexpr (std::is_floating_point_v<D>)
            return static_cast<double>(value);
        else if constexpr (std::is_convertible_v<const D&, std::string_view> && !std::is_pointer_v<D>)
            return std::string(std::string_view(value));
        else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            return value ? Host::Any(std::string(value)) : Host::Any();
        else if constexpr (std::is_same_v<D, std::optional<std::string>>)
            return value ? Host::Any(*value) : Host::Any();
        else
            return Host::Any();
    }

    // Runs the patch of `number` for an operation whose result is a Result; none when the
    // operation's own body is to run. Kept out of line and cold, so that the operation itself
    // carries only the flag test.
    template <typename Result, typename... Args>
    [[gnu::cold, gnu::noinline]] static std::optional<Result> Call(int number, const Args&... args) {
        std::optional<Host::Any> answer = Dispatch(number, {Arg(args)...});
        if (!answer) return std::nullopt;
        std::optional<Result> result = ResultAs<Result>(*answer);
        if (!result) ReportWrongResult(number, typeid(Result).name());
        return result;
    }
    // As Call for an operation without a result: true when the patch ran in its place.
    template <typename... Args>
    [[gnu::cold, gnu::noinline]] static bool CallVoid(int number, const Args&... args) {
        return Dispatch(number, {Arg(args)...}).has_value();
    }

    // A patch's answer as T, or none when it is not one (integers must fit, a double must be whole
    // to become an integer).
    template <typename T>
    static std::optional<T> ResultAs(const Host::Any& answer) {
        if constexpr (std::is_pointer_v<T>) {
            // A patch can make no pointers: nil is the null one.
            if (!answer.has_value()) return T(nullptr);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (const bool* b = Host::As<bool>(answer)) return *b;
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            using I =
                typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
            std::int64_t n;
            if (const std::int64_t* i = Host::As<std::int64_t>(answer))
                n = *i;
            else if (const double* d = Host::As<double>(answer); d && IsWhole(*d))
                n = static_cast<std::int64_t>(*d);
            else
                return std::nullopt;
            if (!FitsIn<I>(n)) return std::nullopt;
            return static_cast<T>(n);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (const double* d = Host::As<double>(answer)) return static_cast<T>(*d);
            if (const std::int64_t* i = Host::As<std::int64_t>(answer)) return static_cast<T>(*i);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (const std::string* s = Host::As<std::string>(answer)) return *s;
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (!answer.has_value()) return T(std::nullopt);
            if (const std::string* s = Host::As<std::string>(answer)) return T(*s);
        }
        return std::nullopt;
    }

private:
    static std::optional<Host::Any> Dispatch(int number, std::initializer_list<Host::Any> args);
    static void ReportWrongResult(int number, const char* mangledType);
    static bool IsWhole(double d) {
        return d >= -9.2e18 && d <= 9.2e18 && static_cast<double>(static_cast<std::int64_t>(d)) == d;
    }
    template <typename I>
    static bool FitsIn(std::int64_t n) {
        if constexpr (std::is_signed_v<I>)
            return n >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                   n <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
        else
            return n >= 0 && static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    }

    static inline std::atomic<bool> active_{false};
};

}  // namespace Brask::HotFix

// The first line of a patchable operation with a result of type RESULT: returns the patch's answer
// when a loaded patch replaces the operation. The arguments are evaluated only then.
#define BRASK_PATCH_HOOK(number, RESULT, ...)                                                                      \
    do {                                                                                                           \
        if (::Brask::HotFix::PatchHook::Active()) [[unlikely]] {                                                   \
            if (auto brask_patched_ = ::Brask::HotFix::PatchHook::Call<RESULT>(number __VA_OPT__(, ) __VA_ARGS__)) \
                return *std::move(brask_patched_);                                                                 \
        }                                                                                                          \
    } while (false)

// The same for an operation without a result.
#define BRASK_PATCH_HOOK_VOID(number, ...)                                                       \
    do {                                                                                         \
        if (::Brask::HotFix::PatchHook::Active()) [[unlikely]] {                                 \
            if (::Brask::HotFix::PatchHook::CallVoid(number __VA_OPT__(, ) __VA_ARGS__)) return; \
        }                                                                                        \
    } while (false)
