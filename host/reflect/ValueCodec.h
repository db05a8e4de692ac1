// How a member's value is stored in content files (JSON): plain numbers, text, vectors,
// quaternions, colours, enums by name, lists, references to scene objects and assets, and records
// (registered plain types stored field by field). Used by member registration. Main thread.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/EnumInfo.h"
#include "host/reflect/SerialContext.h"
#include "host/reflect/TypeInfo.h"
#include "host/reflect/TypeRegistry.h"

namespace Host {

// Reads the stored fields named in `fields` (an object node) into `obj`, an instance of `type`;
// unknown names and values of the wrong type are warned about (naming the type and the field) and
// skipped. Runs the type's after-load step when `runAfterLoad`.
void ReadStoredFields(const TypeInfo& type, void* obj, const nlohmann::json& fields, SerialContext& ctx,
                      bool runAfterLoad = true);
// Runs the type's before-save step, then writes every stored field of `obj` into an object node.
nlohmann::json WriteStoredFields(const TypeInfo& type, void* obj, SerialContext& ctx);

// A float written with the fewest digits that read back as the same float.
nlohmann::json FloatToJson(float v);

namespace Detail {

// These traits take a type apart at compile time. The general form says no, and the specialisation
// matches exactly one template and names what it holds: ListOf<std::vector<int>> is true with
// Element int.
template <typename T>
struct ListOf : std::false_type {};
template <typename T, typename A>
struct ListOf<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <typename T>
struct RefOf : std::false_type {};
template <typename T>
struct RefOf<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct SharedOf : std::false_type {};
template <typename T>
struct SharedOf<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

// Types that are handled without looking at an inner type. Enumerations count as plain although
// reading one also needs its registered table.
template <typename V>
constexpr bool kPlainValue = std::is_arithmetic_v<V> || std::is_same_v<V, std::string> || std::is_same_v<V, Vector2> ||
                             std::is_same_v<V, Vector2Int> || std::is_same_v<V, Vector3> ||
                             std::is_same_v<V, Quaternion> || std::is_same_v<V, Color> || std::is_enum_v<V>;

// A value type that could have a file form (records need their type registered, checked at run time).
template <typename V>
constexpr bool Storable() {
    // Lists are judged by their element, so a vector of vectors of int comes down to int and
    // passes. A shared_ptr must lead to an Object. The conditions on other classes follow from
    // their use below: ReadValue starts from `V record{}` and assigns it, and WriteValue works on
    // a copy.
    if constexpr (kPlainValue<V>)
        return true;
    else if constexpr (ListOf<V>::value)
        return Storable<typename ListOf<V>::Element>();
    else if constexpr (RefOf<V>::value)
        return true;
    else if constexpr (SharedOf<V>::value)
        return std::is_base_of_v<Object, typename SharedOf<V>::Target>;
    else
        return std::is_class_v<V> && !std::is_polymorphic_v<V> && std::is_default_constructible_v<V> &&
               std::is_copy_assignable_v<V>;
}

// A value that reads and writes its own file form in place (one that cannot be copied).
template <typename V>
concept StoredInPlace = requires(V& v, const V& cv, const nlohmann::json& j, nlohmann::json& out, SerialContext& ctx,
                                 std::string& why) {
    { v.ReadStored(j, ctx, why) } -> std::same_as<bool>;
    // Writing must work on a const value and has no way to report failure, while reading must
    // return exactly bool.
    cv.WriteStored(out, ctx);
};

// The run-time partner of Storable: a record passes once its type is registered, so the answer can
// change while registrations are still running. For a list of records the question goes down to
// the record type.
template <typename V>
bool HasFileForm() {
    if constexpr (kPlainValue<V> || RefOf<V>::value || SharedOf<V>::value)
        return true;
    else if constexpr (ListOf<V>::value)
        return HasFileForm<typename ListOf<V>::Element>();
    else
        return TypeRegistry::Of(typeid(V)) != nullptr;
}

// The object, its component of type T, or the object of a component, whichever `o` leads to.
template <typename T>
T* PickReference(Object* o) {
    if (!o) return nullptr;
    // The object itself is tried first, so a reference to a component of the wanted type gives
    // that very component, not the first one of that type on its object.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    // Otherwise the search goes by way of the game object. If T is one component type and `o` is a
    // different component, the result is the T on the same object, or null when there is none.
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else
        return go->GetComponent<T>();
}

// The array's size N is the exact length required, and whole numbers are accepted as floats. On
// failure `out` may be partly filled: [1, "x"] sets the first float and then returns false, so
// callers must drop it.
template <std::size_t N>
bool ReadFloats(const nlohmann::json& j, float (&out)[N], std::string& why, const char* what) {
    if (!j.is_array() || j.size() != N) {
        why = std::string("expected ") + what;
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            why = std::string("expected ") + what;
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

template <typename V>
bool ReadValue(const nlohmann::json& j, V& out, SerialContext& ctx, std::string& why);
template <typename V>
void WriteValue(const V& v, nlohmann::json& out, SerialContext& ctx);

// Returns true with `out` set, or false with the reason in `why` and `out` left as it was. In
// `return why = "...", false` the assignment happens first and the comma then yields false. The
// order of the cases matters where one type satisfies several conditions.
template <typename V>
bool ReadValue(const nlohmann::json& j, V& out, SerialContext& ctx, std::string& why) {
    // Comes before the integer case because bool is an integral type too, and would then accept
    // numbers.
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) return why = "expected true or false", false;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        // A number with a fraction part is refused even when it is whole, as in 1.0.
        if (!j.is_number_integer()) return why = "expected an integer", false;
        // The library keeps parsed non-negative integers as unsigned and negative ones as signed,
        // so each is compared in its own type. For a std::uint8_t, 300 is above 255 and is refused
        // instead of wrapping to 44.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) return why = "out of range", false;
            out = static_cast<V>(u);
        } else {
            const auto s = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<V>) {
                // Must come before the cast below: -1 as an unsigned 64-bit number is
                // 18446744073709551615, which a std::uint64_t would accept.
                if (s < 0) return why = "out of range", false;
                if (static_cast<std::uint64_t>(s) > std::numeric_limits<V>::max()) return why = "out of range", false;
            } else {
                if (s < std::numeric_limits<V>::min() || s > std::numeric_limits<V>::max())
                    return why = "out of range", false;
            }
            out = static_cast<V>(s);
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) return why = "expected a number", false;
        out = j.get<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return why = "expected a text", false;
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<V, Vector2>) {
        float f[2];
        if (!ReadFloats(j, f, why, "[x, y]")) return false;
        out = {f[0], f[1]};
    } else if constexpr (std::is_same_v<V, Vector2Int>) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
            return why = "expected [x, y] integers", false;
        out = {j[0].get<int>(), j[1].get<int>()};
    } else if constexpr (std::is_same_v<V, Vector3>) {
        float f[3];
        if (!ReadFloats(j, f, why, "[x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        float f[4];
        if (!ReadFloats(j, f, why, "[x, y, z, w]")) return false;
        // The four numbers go through Normalized(), so the value in memory can differ from the one
        // in the file.
        out = Quaternion(f[0], f[1], f[2], f[3]).Normalized();
    } else if constexpr (std::is_same_v<V, Color>) {
        float f[4];
        if (!ReadFloats(j, f, why, "[r, g, b, a]")) return false;
        out = {f[0], f[1], f[2], f[3]};
    } else if constexpr (std::is_enum_v<V>) {
        const EnumInfo* e = TypeRegistry::EnumOf(typeid(V));
        if (!e) return why = "the enumeration is not registered", false;
        // A number is taken without asking whether an enumerator has it. WriteValue stores values
        // without a name in this way, so they survive saving and loading.
        if (j.is_number_integer()) {
            out = static_cast<V>(j.get<std::int64_t>());
            return true;
        }
        if (!j.is_string()) return why = "expected an enumerator name", false;
        const auto v = e->Parse(j.get_ref<const std::string&>());
        if (!v) return why = "'" + j.get<std::string>() + "' is not an enumerator of " + e->FullName(), false;
        out = static_cast<V>(*v);
    } else if constexpr (ListOf<V>::value) {
        using E = typename ListOf<V>::Element;
        if (!j.is_array()) return why = "expected a list", false;
        // Items are collected in a separate list, so one bad item leaves `out` untouched. Each
        // level puts its index in front of the reason, which for nested lists gives "item 2: item
        // 0: expected an integer".
        V list;
        list.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            E item{};
            if (!ReadValue<E>(j[i], item, ctx, why)) return why = "item " + std::to_string(i) + ": " + why, false;
            list.push_back(std::move(item));
        }
        out = std::move(list);
    } else if constexpr (RefOf<V>::value || SharedOf<V>::value) {
        using T = typename std::conditional_t<RefOf<V>::value, RefOf<V>, SharedOf<V>>::Target;
        // Null is handled before the resolver is needed, so an empty reference can be read without
        // one.
        if (j.is_null()) {
            out = V();
            return true;
        }
        if (!j.is_object() || (!j.contains("ref") && !j.contains("asset")))
            return why = "expected null, {\"ref\": ...} or {\"asset\": ...}", false;
        if (!ctx.resolver) return why = "references cannot be resolved here", false;
        // When both keys are present, "asset" decides.
        if (j.contains("asset")) {
            std::shared_ptr<Object> asset = ctx.resolver->ResolveAsset(j);
            auto typed = std::dynamic_pointer_cast<T>(asset);
            // The cast gives null for a missing asset as well as for one of another type, so this
            // one check covers both.
            if (!typed) return why = "no asset of the right type at " + j["asset"].dump(), false;
            if constexpr (RefOf<V>::value)
                out = V(typed.get());
            else
                out = std::move(typed);
        } else {
            T* t = PickReference<T>(ctx.resolver->ResolveObject(j));
            if (!t) return why = "reference " + j["ref"].dump() + " not found", false;
            // `t` is a bare pointer to an object that has its owner already. A shared_ptr made
            // from it directly would be a second, independent owner, so one is obtained only from
            // a type that can share itself.
            if constexpr (RefOf<V>::value)
                out = V(t);
            else if constexpr (std::is_base_of_v<std::enable_shared_from_this<T>, T>)
                out = t->shared_from_this();
            else
                return why = "expected an asset", false;
        }
    } else {
        const TypeInfo* type = TypeRegistry::Of(typeid(V));
        if (!type) return why = "the record type is not registered", false;
        if (!j.is_object()) return why = "expected an object", false;
        // Starting from a fresh record means that fields absent from the file get the type's
        // defaults, not what `out` held before. Bad fields inside it are logged by
        // ReadStoredFields and do not make this read fail.
        V record{};
        ReadStoredFields(*type, &record, j, ctx);
        out = std::move(record);
    }
    return true;
}

// Gives no error: a value that cannot be expressed is written as null.
template <typename V>
void WriteValue(const V& v, nlohmann::json& out, SerialContext& ctx) {
    // Comes before the general number case, which would widen a float and store its extra digits.
    // A double takes that general case.
    if constexpr (std::is_same_v<V, float>) {
        out = FloatToJson(v);
    } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        out = v;
    } else if constexpr (std::is_same_v<V, Vector2>) {
        out = nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y)});
    } else if constexpr (std::is_same_v<V, Vector2Int>) {
        out = nlohmann::json::array({v.x, v.y});
    } else if constexpr (std::is_same_v<V, Vector3>) {
        out = nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        out = nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)});
    } else if constexpr (std::is_same_v<V, Color>) {
        out = nlohmann::json::array({FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)});
    } else if constexpr (std::is_enum_v<V>) {
        const auto value = static_cast<std::int64_t>(v);
        const EnumInfo* e = TypeRegistry::EnumOf(typeid(V));
        // Without a table or a matching name the number is stored, which ReadValue accepts for a
        // registered enumeration.
        const auto name = e ? e->NameOf(value) : std::nullopt;
        if (name)
            out = *name;
        else
            out = value;
    } else if constexpr (ListOf<V>::value) {
        out = nlohmann::json::array();
        for (const auto& item : v) {
            nlohmann::json j;
            WriteValue<typename ListOf<V>::Element>(item, j, ctx);
            out.push_back(std::move(j));
        }
    } else if constexpr (RefOf<V>::value || SharedOf<V>::value) {
        const Object* obj;
        if constexpr (RefOf<V>::value)
            obj = dynamic_cast<const Object*>(v.Get());
        else
            obj = dynamic_cast<const Object*>(v.get());
        // A reference to an object that is no longer alive is saved as null and so loads as an
        // empty one. The same happens to each reference when there is no resolver.
        if (!IsAlive(obj) || !ctx.resolver)
            out = nullptr;
        else
            out = ctx.resolver->WriteReference(*obj);
    } else {
        const TypeInfo* type = TypeRegistry::Of(typeid(V));
        if (!type) {
            out = nullptr;
            return;
        }
        V copy = v;  // the before-save step may change the record
        out = WriteStoredFields(*type, &copy, ctx);
    }
}

}  // namespace Detail
}  // namespace Host
