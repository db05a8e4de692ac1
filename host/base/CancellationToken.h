// Cancellation for pool tasks, queues and awaited tasks: a source that cancels once, and tokens
// that observe it. Any thread; callbacks run on the cancelling thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Host {

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;

    bool IsCancellationRequested() const { return state_ && state_->cancelled.load(); }
    bool CanBeCancelled() const { return state_ != nullptr; }

    // Runs `fn` when the source cancels, or at once when it already has.
    void Register(std::function<void()> fn) const {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->cancelled.load()) {
                state_->callbacks.push_back(std::move(fn));
                return;
            }
        }
        fn();
    }

private:
    friend class CancellationSource;
    struct State {
        std::atomic<bool> cancelled{false};
        std::mutex mutex;
        std::vector<std::function<void()>> callbacks;
    };
    explicit CancellationToken(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<CancellationToken::State>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled.load(); }

    // Cancels once; later calls do nothing.
    void Cancel() {
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->cancelled.exchange(true)) return;
            callbacks.swap(state_->callbacks);
        }
        for (auto& cb : callbacks) cb();
    }

private:
    std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace Host
