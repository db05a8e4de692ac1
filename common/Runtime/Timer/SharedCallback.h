// Qor::SharedCallback<F>: a callable shared between a loop list's slot and the calls of it in
// progress, so that a callback may replace or remove its own entry while it runs. Counted without
// atomics: the loop lists live on the main thread only, and an atomic count taken on every call of
// every listener would cost more than most of the calls. Main thread.
#pragma once

#include <utility>

namespace Qor {

template <typename F>
class SharedCallback {
public:
    SharedCallback() = default;
    explicit SharedCallback(F fn) : box_(new Box{1, std::move(fn)}) {}
    SharedCallback(const SharedCallback& other) : box_(other.box_) {
        if (box_) ++box_->refs;
    }
    SharedCallback(SharedCallback&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    SharedCallback& operator=(SharedCallback other) noexcept {
        std::swap(box_, other.box_);
        return *this;
    }
    ~SharedCallback() {
        if (box_ && --box_->refs == 0) delete box_;
    }

    explicit operator bool() const { return box_ != nullptr; }
    const F& operator*() const { return box_->fn; }
    // How many holders share the callable (0 when empty).
    int use_count() const { return box_ ? box_->refs : 0; }
    // The shared callable's identity: equal for holders of the same one, null when empty.
    const void* Identity() const { return box_; }

private:
    struct Box {
        int refs;
        F fn;
    };
    Box* box_ = nullptr;
};

}  // namespace Qor
