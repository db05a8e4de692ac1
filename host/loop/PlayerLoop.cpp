#include "host/loop/PlayerLoop.h"

#include <algorithm>
#include <exception>

#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"

namespace Host {

PlayerLoop::HookId PlayerLoop::AddHook(LoopPhase phase, int order, std::function<void()> fn) {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::AddHook");
    auto h = std::make_shared<Hook>();
    h->id = ++lastId_;
    h->phase = phase;
    h->order = order;
    h->fn = std::move(fn);
    auto it = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const auto& a, const auto& b) {
        return a->order < b->order;
    });
    hooks_.insert(it, h);
    return h->id;
}

bool PlayerLoop::RemoveHook(HookId id) {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::RemoveHook");
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            hooks_.erase(it);
            return true;
        }
    }
    return false;
}

void PlayerLoop::RunHooks(LoopPhase phase) {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::RunHooks");
    std::vector<std::shared_ptr<Hook>> snapshot;
    for (auto& h : hooks_)
        if (h->phase == phase) snapshot.push_back(h);
    for (auto& h : snapshot) {
        if (h->removed) continue;
        try {
            h->fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Error("PlayerLoop: a hook threw a non-standard exception");
        }
    }
}

}  // namespace Host
