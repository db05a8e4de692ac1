// Conversions between C++ values and bridge values, and the typed call templates of JavaClass
// and JavaObject. Included by both handle headers; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/ScratchLists.h"
#include "platform/android/AndroidException.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/JavaValue.h"

namespace Platform::Android {

namespace detail {

// The kind selects which overloads Invoke searches. Constructor calls pass "<init>" as the method
// name and a null self, and get the new object back.
enum class CallKind { Static, Instance, Constructor };
HOST_ENUM_NAMES(CallKind, Static, Instance, Constructor);

// Runs one call on the Android side. `expected` is the result type the caller asks for (none:
// any). Raises AndroidException for a missing class or method, wrong arguments and whatever the
// method throws.
Value Invoke(CallKind kind, const std::string& className, const std::string& method, const ObjectRef& self,
             const std::vector<Value>& args, std::optional<Type> expected);
// This thread's argument lists, reused so that calls do not each make a list; a call made from
// inside a stand-in takes a list of its own.
Host::ScratchLists<Value>& ArgumentLists();
// A null self means a static field. Type is compared before the read, and no call is counted.
Value ReadField(const std::string& className, const std::string& field, const ObjectRef& self,
                std::optional<Type> expected);
// Does not return, so callers may go on to use the handle on the line after their null check.
[[noreturn]] void ThrowNullHandle(const std::string& member);

// Depends on T, so the assertions that use it fail only when a template is instantiated with an
// unsupported type, not when the template is parsed.
template <typename T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

// A C++ argument as a bridge value: integers of up to 32 bits are Java ints, 64-bit ones longs.
template <typename T>
Value ToValue(T&& value) {
    using D = std::remove_cvref_t<T>;
    // The order of the branches matters, because some types satisfy more than one test. The first
    // that fits decides the Java type.
    if constexpr (std::is_same_v<D, Value>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        // Tested before the string branch: in C++20 nullptr also converts to string_view, which
        // would read through a null pointer instead of passing Java's null.
        return std::monostate{};
    } else if constexpr (std::is_same_v<D, bool>) {
        // Tested before the integers, since bool is an integral type too and would otherwise go
        // out as a Java int.
        return value;
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (sizeof(D) <= 4) {
            // Unsigned values keep their bits, not their number: a uint32_t of 4000000000 goes out
            // as -294967296, and FromValue<std::uint32_t> turns that back into 4000000000.
            return static_cast<std::int32_t>(value);
        } else {
            return static_cast<std::int64_t>(value);
        }
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        return value;
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        // Takes literals, C strings and std::string alike. A const char* must not be null here,
        // because string_view measures its length.
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<D, std::vector<std::int64_t>> || std::is_same_v<D, std::vector<std::int32_t>> ||
                         std::is_same_v<D, std::vector<std::string>> || std::is_same_v<D, ObjectRef> ||
                         std::is_same_v<D, ClassRef> || std::is_same_v<D, ProxyRef> ||
                         std::is_same_v<D, std::vector<ObjectRef>> || std::is_same_v<D, std::vector<std::uint8_t>>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_same_v<D, JavaObject>) {
        return value.Ref();
    } else if constexpr (std::is_same_v<D, std::vector<JavaObject>>) {
        // The bridge holds arrays of references, not of handles, so each handle is unwrapped in
        // order.
        std::vector<ObjectRef> refs;
        refs.reserve(value.size());
        for (const auto& object : value) refs.push_back(object.Ref());
        return refs;
    } else if constexpr (std::is_same_v<D, JavaClass>) {
        return ClassRef{value.Name()};
    } else if constexpr (requires { typename D::element_type; } &&
                         std::is_base_of_v<JavaProxy, typename D::element_type>) {
        // Lets callers pass a smart pointer to their own JavaProxy subclass without first
        // converting it to ProxyRef.
        return ProxyRef(std::forward<T>(value));
    } else {
        static_assert(detail::kAlwaysFalse<D>, "no Java type for this C++ type");
    }
}

// The Java type a caller asks for with Call<R>; none for Value (any result).
template <typename R>
constexpr std::optional<Type> TypeOf() {
    using D = std::remove_cvref_t<R>;
    // Void is a real request, not "any": a call with the default R fits only methods declared
    // void. To ignore a result of any type, ask for Value. As in ToValue, bool has to come before
    // the integers.
    if constexpr (std::is_void_v<D>)
        return Type::Void;
    else if constexpr (std::is_same_v<D, Value>)
        return std::nullopt;
    else if constexpr (std::is_same_v<D, bool>)
        return Type::Boolean;
    else if constexpr (std::is_integral_v<D>)
        return sizeof(D) <= 4 ? Type::Int : Type::Long;
    else if constexpr (std::is_same_v<D, float>)
        return Type::Float;
    else if constexpr (std::is_same_v<D, double>)
        return Type::Double;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::optional<std::string>>)
        return Type::String;
    else if constexpr (std::is_same_v<D, std::vector<std::int64_t>>)
        return Type::LongArray;
    else if constexpr (std::is_same_v<D, std::vector<std::int32_t>>)
        return Type::IntArray;
    else if constexpr (std::is_same_v<D, std::vector<std::string>>)
        return Type::StringArray;
    else if constexpr (std::is_same_v<D, JavaObject>)
        return Type::Object;
    else if constexpr (std::is_same_v<D, JavaClass>)
        return Type::Class;
    else if constexpr (std::is_same_v<D, std::vector<JavaObject>>)
        return Type::ObjectArray;
    else if constexpr (std::is_same_v<D, std::vector<std::uint8_t>>)
        return Type::ByteArray;
    else
        static_assert(detail::kAlwaysFalse<D>, "no Java type for this C++ type");
}

// A bridge value as R. Null reads as "" for std::string, none for std::optional<std::string>, a
// null handle for JavaObject; any other mismatch raises java.lang.ClassCastException.
template <typename R>
R FromValue(Value value) {
    using D = std::remove_cvref_t<R>;
    // Names the type actually held, so it must be called before the value is moved from. The
    // dereference needs a D with a Java type; Value has none, but its branch never calls this.
    const auto mismatch = [&]() -> AndroidException {
        return AndroidException("java.lang.ClassCastException",
                                JavaTypeName(value) + " cannot be cast to " + JavaTypeName(*TypeOf<D>()));
    };
    // The bool, integer and floating branches do not look at this: they have no null to return, so
    // a null result raises ClassCastException there.
    const bool isNull = std::holds_alternative<std::monostate>(value);
    if constexpr (std::is_same_v<D, Value>) {
        return value;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* v = std::get_if<bool>(&value)) return *v;
        throw mismatch();
    } else if constexpr (std::is_integral_v<D>) {
        using Held = std::conditional_t<sizeof(D) <= 4, std::int32_t, std::int64_t>;
        // The held width must match exactly, so a Java long is refused for an int. Narrower types
        // are then cut down without a check: 300 read as std::uint8_t gives 44.
        if (auto* v = std::get_if<Held>(&value)) return static_cast<D>(*v);
        throw mismatch();
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        if (auto* v = std::get_if<D>(&value)) return *v;
        throw mismatch();
    } else if constexpr (std::is_same_v<D, std::optional<std::string>>) {
        if (isNull) return std::nullopt;
        // The choice for callers that must tell null from an empty string, which plain std::string
        // reads alike.
        if (auto* v = std::get_if<std::string>(&value)) return std::move(*v);
        throw mismatch();
    } else if constexpr (std::is_same_v<D, JavaObject>) {
        if (isNull) return JavaObject();
        if (auto* v = std::get_if<ObjectRef>(&value)) return JavaObject(std::move(*v));
        throw mismatch();
    } else if constexpr (std::is_same_v<D, JavaClass>) {
        if (isNull) return JavaClass();
        // Opening the handle looks the class up again, so this can raise ClassNotFoundException as
        // well as a cast error.
        if (auto* v = std::get_if<ClassRef>(&value)) return JavaClass(v->name);
        throw mismatch();
    } else if constexpr (std::is_same_v<D, std::vector<JavaObject>>) {
        // Null reads as empty, as for the other arrays.
        if (isNull) return D{};
        // Wraps each reference in a handle, keeping count and order.
        if (auto* v = std::get_if<std::vector<ObjectRef>>(&value)) return D(v->begin(), v->end());
        throw mismatch();
    } else {
        // std::string and the arrays: null reads as empty.
        if (isNull) return D{};
        // The value is a local parameter, so its string or array can be moved out rather than
        // copied.
        if (auto* v = std::get_if<D>(&value)) return std::move(*v);
        throw mismatch();
    }
}

// The comma fold runs left to right, so the list keeps the order in which the arguments were
// written.
template <typename... Args>
std::vector<Value> ToValues(Args&&... args) {
    std::vector<Value> values;
    values.reserve(sizeof...(Args));
    (values.push_back(ToValue(std::forward<Args>(args))), ...);
    return values;
}

namespace detail {
// One typed call: the result converted to R (nothing for void).
template <typename R, typename... Args>
R CallAs(CallKind kind, const std::string& className, const std::string& method, const ObjectRef& self,
         Args&&... args) {
    Host::ScratchLists<Value>::Lease arguments(ArgumentLists());
    (arguments->push_back(ToValue(std::forward<Args>(args))), ...);
    // R is used twice: here to choose the overload by its result type, and below to unpack the
    // value. A script may return another type than the method declares, and that surfaces in
    // FromValue as ClassCastException.
    Value result = Invoke(kind, className, method, self, *arguments, TypeOf<R>());
    if constexpr (!std::is_void_v<R>) return FromValue<R>(std::move(result));
}
}  // namespace detail

template <typename R, typename... Args>
R JavaClass::CallStatic(const std::string& method, Args&&... args) const {
    // Checked before the arguments are converted, so a null handle fails without touching them.
    if (IsNull()) detail::ThrowNullHandle(method);
    return detail::CallAs<R>(detail::CallKind::Static, name_, method, nullptr, std::forward<Args>(args)...);
}

// The type has to fit the declared one: GetStatic<int>("SDK_INT") on Build$VERSION reads the
// number, while GetStatic<bool> raises NoSuchFieldError.
template <typename T>
T JavaClass::GetStatic(const std::string& field) const {
    if (IsNull()) detail::ThrowNullHandle(field);
    return FromValue<T>(detail::ReadField(name_, field, nullptr, TypeOf<T>()));
}

// Invoke returns the object it made, CallAs wraps it in a temporary handle, and its reference is
// kept. When the call throws, no handle is constructed.
template <typename... Args>
JavaObject::JavaObject(const std::string& className, Args&&... args)
    : object_(detail::CallAs<JavaObject>(detail::CallKind::Constructor, className, "<init>", nullptr,
                                         std::forward<Args>(args)...)
                  .Ref()) {}

template <typename R, typename... Args>
R JavaObject::Call(const std::string& method, Args&&... args) const {
    // Has to come first, because the class name is read through object_ on the next line.
    if (IsNull()) detail::ThrowNullHandle(method);
    return detail::CallAs<R>(detail::CallKind::Instance, object_->className, method, object_,
                             std::forward<Args>(args)...);
}

template <typename R, typename... Args>
R JavaObject::CallStatic(const std::string& method, Args&&... args) const {
    if (IsNull()) detail::ThrowNullHandle(method);
    // The object supplies only its class name. Self is passed as null, so the static body sees no
    // instance.
    return detail::CallAs<R>(detail::CallKind::Static, object_->className, method, nullptr,
                             std::forward<Args>(args)...);
}

template <typename T>
T JavaObject::Get(const std::string& field) const {
    if (IsNull()) detail::ThrowNullHandle(field);
    // Passing object_ as self makes ReadField search the instance fields; a static field is read
    // through JavaClass::GetStatic, which passes null.
    return FromValue<T>(detail::ReadField(object_->className, field, object_, TypeOf<T>()));
}

}  // namespace Platform::Android
