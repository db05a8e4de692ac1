// Qor::WeakRef<T>: a holder of a weak reference to a shared object, so a tracker can watch loaded
// objects without keeping them alive. One thread at a time per holder.
#pragma once

#include <memory>
#include <utility>

namespace Qor {

template <typename T>
class WeakRef {
public:
    // A reference to nothing.
    WeakRef() = default;
    explicit WeakRef(const std::shared_ptr<T>& target) : reference_(target) {}

    // True while the referenced object has not been released by its owners.
    bool IsAlive() const { return !reference_.expired(); }

    // The referenced object, or null once it is gone.
    std::shared_ptr<T> Target() const { return reference_.lock(); }
    void SetTarget(const std::shared_ptr<T>& target) { reference_ = target; }

private:
    std::weak_ptr<T> reference_;
};

}  // namespace Qor
