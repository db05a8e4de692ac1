// Qor::SafeExecutor: runs a callback so that its failure is written to the engine log as an
// exception entry instead of reaching the caller. Runs on the calling thread.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Qor {

class SafeExecutor {
public:
    // A missing action does nothing.
    static void SafeInvoke(const std::function<void()>& action);

    // The same with arguments; `action` is any callable (a std::function or function pointer
    // that may be empty).
    template <typename Action, typename... Args>
    requires(sizeof...(Args) > 0 && sizeof...(Args) <= 2 &&
             std::is_invocable_v<const Action&, Args&...>) static void SafeInvoke(const Action& action, Args... args) {
        if constexpr (std::is_constructible_v<bool, const Action&>)
            if (!static_cast<bool>(action)) return;
        Run([&] { action(args...); });
    }

private:
    static void Run(const std::function<void()>& action);
};

}  // namespace Qor
