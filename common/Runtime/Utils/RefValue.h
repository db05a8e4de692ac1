// Qor::RefValue<T>: a box around one value shared by everyone holding a copy of the box, so a
// change through one holder is seen by all. Made from a T it is a new box; it reads as its T.
// One thread at a time.
#pragma once

#include <memory>
#include <utility>

namespace Qor {

template <typename T>
class RefValue {
public:
    // A new box holding the default of T.
    RefValue() : value_(std::make_shared<T>()) {}
    // A new box holding `src`.
    RefValue(T src) : value_(std::make_shared<T>(std::move(src))) {}  // NOLINT: converts like the value
    // Copies share the box. A box is never empty, so there is no moved-from state.
    RefValue(const RefValue&) = default;
    RefValue& operator=(const RefValue&) = default;

    operator T() const { return *value_; }  // NOLINT: reads as the value

    // The boxed value, read and written directly by any holder.
    T& value() const { return *value_; }

private:
    std::shared_ptr<T> value_;
};

}  // namespace Qor
