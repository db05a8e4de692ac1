// Registration of a type and its members, written beside the type's definition, one short line
// per member:
//
//   const Host::TypeRegistration Unit::reflection_ = Host::RegisterType<Unit>("Game.Unit")
//       .Base<Host::Behaviour>()
//       .Field("speed", &Unit::speed)
//       .Field("hp_", &Unit::hp_, Host::Visibility::Private)
//       .Property("Hp", &Unit::Hp, &Unit::SetHp)
//       .Method("OnFootstep", &Unit::OnFootstep);
//
// A type that registers non-public members declares HOST_REFLECTED in its body, so that the
// registration (a static member) may name them. Runs before main.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "host/reflect/EnumInfo.h"
#include "host/reflect/TypeInfo.h"
#include "host/reflect/TypeRegistry.h"
#include "host/reflect/ValueCodec.h"

namespace Host {

// Keeps a registration alive as a static; the registry owns what it describes.
class TypeRegistration {
public:
    template <typename B>
    TypeRegistration(const B& builder) : type_(builder.Info()) {}  // NOLINT: assigned from a builder
    const TypeInfo* Info() const { return type_; }

private:
    const TypeInfo* type_;
};

#define HOST_REFLECTED static const ::Host::TypeRegistration reflection_

namespace Detail {
// Whether values of V can be compared with ==; a list when its items can (a vector declares == for
// any item type, so the concept alone would accept lists it cannot compare).
template <typename V>
constexpr bool Comparable() {
    if constexpr (ListOf<V>::value)
        return Comparable<typename ListOf<V>::Element>();
    else
        return std::equality_comparable<V>;
}

template <typename V>
bool BoxesEqual(const Any& a, const Any& b) {
    if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
    const V* x = As<V>(a);
    const V* y = As<V>(b);
    if (!x || !y) return false;
    if constexpr (std::is_floating_point_v<V>)
        return *x == *y || (*x != *x && *y != *y);
    else
        return *x == *y;
}

template <typename V>
constexpr MemberInfo::Equality EqualityOf() {
    if constexpr (Comparable<V>())
        return &BoxesEqual<V>;
    else
        return nullptr;
}
}  // namespace Detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string_view fullName) : info_(&TypeRegistry::Define(typeid(T), fullName)) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info_->SetFactory([]() -> void* { return new T(); });
        if constexpr (requires { T::ExecutionOrder; }) info_->SetExecutionOrder(static_cast<int>(T::ExecutionOrder));
    }

    TypeInfo* Info() const { return info_; }

    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_->SetBase(typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }
    template <typename I>
    TypeBuilder& Implements() {
        static_assert(std::is_base_of_v<I, T>);
        info_->AddInterface(typeid(I), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); });
        return *this;
    }
    TypeBuilder& Module(std::string name) {
        info_->SetModule(name);
        TypeRegistry::AddToModule(*info_, name);
        return *this;
    }
    // Marks the type as one the binary object files may hold.
    TypeBuilder& Serializable() {
        info_->SetSerializable();
        return *this;
    }

    template <typename V>
    TypeBuilder& Field(std::string name, V T::*field, Visibility visibility = Visibility::Public) {
        MemberInfo m;
        m.name = std::move(name);
        m.kind = MemberKind::Field;
        m.visibility = visibility;
        m.valueType = typeid(V);
        if constexpr (std::is_copy_constructible_v<V>) {
            m.get = [field](const void* o) -> Any { return Any(static_cast<const T*>(o)->*field); };
            m.equals = Detail::EqualityOf<std::remove_cv_t<V>>();
        }
        if constexpr (!std::is_const_v<V> && std::is_copy_assignable_v<V>) {
            m.set = [field](void* o, const Any& a) {
                const V* v = As<V>(a);
                if (!v) return false;
                static_cast<T*>(o)->*field = *v;
                return true;
            };
            if constexpr (Detail::Storable<V>()) {
                // Checked when first used: a record's own registration may run after this one.
                m.hasFileForm = &Detail::HasFileForm<V>;
                m.readJson = [field](void* o, const nlohmann::json& j, SerialContext& ctx, std::string& why) {
                    V value{};
                    if (!Detail::ReadValue<V>(j, value, ctx, why)) return false;
                    static_cast<T*>(o)->*field = std::move(value);
                    return true;
                };
                m.writeJson = [field](const void* o, nlohmann::json& out, SerialContext& ctx) {
                    Detail::WriteValue<V>(static_cast<const T*>(o)->*field, out, ctx);
                };
            }
        } else if constexpr (Detail::StoredInPlace<V>) {
            // Values that cannot be copied (events) read and write their file form themselves.
            m.hasFileForm = [] { return true; };
            m.readJson = [field](void* o, const nlohmann::json& j, SerialContext& ctx, std::string& why) {
                return (static_cast<T*>(o)->*field).ReadStored(j, ctx, why);
            };
            m.writeJson = [field](const void* o, nlohmann::json& out, SerialContext& ctx) {
                (static_cast<const T*>(o)->*field).WriteStored(out, ctx);
            };
        }
        info_->AddMember(std::move(m));
        return *this;
    }

    // A read-write property.
    template <typename R, typename P>
    TypeBuilder& Property(std::string name, R (T::*getter)() const, void (T::*setter)(P),
                          Visibility visibility = Visibility::Public) {
        MemberInfo m = PropertyInfo<R>(std::move(name), getter, visibility);
        using V = std::remove_cvref_t<P>;
        m.set = [setter](void* o, const Any& a) {
            const V* v = As<V>(a);
            if (!v) return false;
            (static_cast<T*>(o)->*setter)(*v);
            return true;
        };
        info_->AddMember(std::move(m));
        return *this;
    }
    // A read-only property.
    template <typename R>
    TypeBuilder& Property(std::string name, R (T::*getter)() const, Visibility visibility = Visibility::Public) {
        info_->AddMember(PropertyInfo<R>(std::move(name), getter, visibility));
        return *this;
    }

    // A public method callable by name, without a parameter or with one (taken by value or by
    // const reference; the caller passes exactly that type).
    TypeBuilder& Method(std::string name, void (T::*fn)()) { return WithoutParameter(std::move(name), fn); }
    template <typename P>
    TypeBuilder& Method(std::string name, void (T::*fn)(P)) {
        return WithParameter<std::remove_cvref_t<P>>(std::move(name), fn);
    }
    // The same written as a function of the object, for operations whose C++ form has defaults,
    // overloads, a result or a parameter type of its own: `fn(object)`, or `fn(object, P)` with P
    // named (`.Method<std::string>("SetTrigger", [](Animator& a, const std::string& n) {...})`).
    template <typename F>
        requires std::is_invocable_v<F&, T&>
    TypeBuilder& Method(std::string name, F fn) {
        return WithoutParameter(std::move(name), std::move(fn));
    }
    template <typename P, typename F>
        requires std::is_invocable_v<F&, T&, const P&>
    TypeBuilder& Method(std::string name, F fn) {
        return WithParameter<P>(std::move(name), std::move(fn));
    }

    // Steps run just before an object of this type is written out and just after it was read.
    TypeBuilder& BeforeSave(void (T::*fn)()) {
        info_->SetBeforeSave([fn](void* p) { (static_cast<T*>(p)->*fn)(); });
        return *this;
    }
    TypeBuilder& AfterLoad(void (T::*fn)()) {
        info_->SetAfterLoad([fn](void* p) { (static_cast<T*>(p)->*fn)(); });
        return *this;
    }

private:
    template <typename F>
    TypeBuilder& WithoutParameter(std::string name, F fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [fn](void* o, const Any&) {
            std::invoke(fn, *static_cast<T*>(o));
            return true;
        };
        info_->AddMethod(std::move(m));
        return *this;
    }
    template <typename P, typename F>
    TypeBuilder& WithParameter(std::string name, F fn) {
        static_assert(std::is_same_v<P, std::remove_cvref_t<P>>, "name the parameter's plain type");
        MethodInfo m;
        m.name = std::move(name);
        m.parameterType = typeid(P);
        m.invoke = [fn](void* o, const Any& a) {
            const P* v = As<P>(a);
            if (!v) return false;
            std::invoke(fn, *static_cast<T*>(o), *v);
            return true;
        };
        m.objectArgument = ObjectArgumentOf<P>();
        info_->AddMethod(std::move(m));
        return *this;
    }
    // How a scene object becomes an argument of type P; none for parameters of other types.
    template <typename P>
    static MethodInfo::ObjectArgument ObjectArgumentOf() {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<P>>;
        if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Object, Pointee>) {
            return [](Object* obj) -> Any {
                Pointee* t = Detail::PickReference<Pointee>(obj);
                return obj && !t ? Any() : Any(static_cast<P>(t));
            };
        } else if constexpr (Detail::RefOf<P>::value) {
            return [](Object* obj) -> Any {
                auto* t = Detail::PickReference<typename Detail::RefOf<P>::Target>(obj);
                return obj && !t ? Any() : Any(P(t));
            };
        } else {
            return {};
        }
    }

    template <typename R>
    static MemberInfo PropertyInfo(std::string name, R (T::*getter)() const, Visibility visibility) {
        MemberInfo m;
        m.name = std::move(name);
        m.kind = MemberKind::Property;
        m.visibility = visibility;
        m.valueType = typeid(std::remove_cvref_t<R>);
        m.equals = Detail::EqualityOf<std::remove_cvref_t<R>>();
        m.get = [getter](const void* o) -> Any { return Any((static_cast<const T*>(o)->*getter)()); };
        return m;
    }

    TypeInfo* info_;
};

template <typename T>
TypeBuilder<T> RegisterType(std::string_view fullName) {
    return TypeBuilder<T>(fullName);
}

// An enumeration with HOST_ENUM_NAMES beside it takes its members from there; one that stores other
// names than its members' lists them with Value, and the first Value drops the declared ones.
template <typename E>
class EnumBuilder {
public:
    explicit EnumBuilder(std::string_view fullName) : info_(&TypeRegistry::DefineEnum(typeid(E), fullName)) {
        if constexpr (DeclaresEnumNames<E>) {
            info_->SetValues(HostEnumNamesOf(E{}));
            declared_ = true;
        }
    }
    EnumBuilder& Value(std::string name, E value) {
        if (declared_) {
            info_->ClearValues();
            declared_ = false;
        }
        info_->AddValue(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }
    const EnumInfo* Info() const { return info_; }

private:
    EnumInfo* info_;
    bool declared_ = false;
};

// Keeps an enumeration's registration alive as a static.
class EnumRegistration {
public:
    template <typename E>
    EnumRegistration(const EnumBuilder<E>& builder) : info_(builder.Info()) {}  // NOLINT
    const EnumInfo* Info() const { return info_; }

private:
    const EnumInfo* info_;
};

template <typename E>
EnumBuilder<E> RegisterEnum(std::string_view fullName) {
    static_assert(std::is_enum_v<E>);
    return EnumBuilder<E>(fullName);
}

}  // namespace Host
