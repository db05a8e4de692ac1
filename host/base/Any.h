// Host::Any: a boxed value of any type (the C# `object`). An exact type test is an any_cast.
#pragma once

#include <any>
#include <typeinfo>

namespace Host {

using Any = std::any;

// True when `value` holds exactly a T (no conversions: an int is not a float).
template <typename T>
bool Is(const Any& value) {
    return value.has_value() && value.type() == typeid(T);
}

// The held T, or nullptr when `value` does not hold exactly a T.
template <typename T>
const T* As(const Any& value) {
    return std::any_cast<T>(&value);
}

template <typename T>
T* As(Any& value) {
    return std::any_cast<T>(&value);
}

}  // namespace Host
