// Qor::RetiredCallbacks<F>: callbacks that go (removed or replaced) while a run of calls may be
// inside one of them are kept until the outermost run ends, so that a callback may remove or
// replace itself, or another, while it runs. Runs nest (a callback may start another). Main thread.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Qor {

template <typename F>
class RetiredCallbacks {
public:
    // Kept until the outermost run ends when one is under way; let go at once otherwise.
    void Retire(std::unique_ptr<const F> callback) {
        if (depth_ > 0 && callback) kept_.push_back(std::move(callback));
    }

    // A run of calls, for its scope.
    class CallRun {
    public:
        explicit CallRun(RetiredCallbacks& owner) : owner_(owner) { ++owner_.depth_; }
        ~CallRun() {
            if (--owner_.depth_ > 0 || owner_.kept_.empty()) return;
            // Let go outside the owner: a callback's captures may call back in as they go.
            const auto kept = std::move(owner_.kept_);
            owner_.kept_.clear();
        }
        CallRun(const CallRun&) = delete;
        CallRun& operator=(const CallRun&) = delete;

    private:
        RetiredCallbacks& owner_;
    };

private:
    int depth_ = 0;
    std::vector<std::unique_ptr<const F>> kept_;
};

}  // namespace Qor
