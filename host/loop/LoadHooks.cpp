/*
 * Keeps one process-wide list of start-up hooks and runs those of the requested phase, leaving the
 * list unchanged.
 */
#include "host/loop/LoadHooks.h"

#include <exception>
#include <vector>

#include "host/base/Log.h"

namespace Host {

namespace {
struct Hook {
    LoadHookPhase phase;
    std::function<void()> fn;
};
// A function-local static is built on first use, so registrars in other source files can add hooks
// during static initialisation, whatever the order.
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
}  // namespace

void LoadHooks::Register(LoadHookPhase phase, std::function<void()> fn) { Hooks().push_back({phase, std::move(fn)}); }

void LoadHooks::Run(LoadHookPhase phase) {
    // Iterates over a copy, so a hook may register or clear hooks meanwhile; the change shows from
    // the next Run.
    const auto hooks = Hooks();
    for (const auto& h : hooks) {
        if (h.phase != phase) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void LoadHooks::Clear() { Hooks().clear(); }

}  // namespace Host
