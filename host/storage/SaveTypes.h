// Host::SaveTypes: the types the save store writes, each under a name stored beside the value. Basic
// types, lists and string-keyed dictionaries are built in; the game (or reflection, through
// SaveTypeInfo) registers enums and records. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/base/Any.h"
#include "host/base/Color.h"
#include "host/base/Quaternion.h"
#include "host/base/TypeName.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/storage/SaveError.h"

namespace Host {

using SaveJson = nlohmann::json;

// How values of one type are written and read, without naming the type at compile time.
struct SaveTypeInfo {
    std::string name;  // stored in the file: keep it stable across versions
    std::type_index type = typeid(void);
    std::function<SaveJson(const void* value)> write;
    // Fills an existing value; throws SaveError(Corrupt) when `json` does not hold one.
    std::function<void(const SaveJson& json, void* value)> read;
    std::function<Any()> create;           // a default value, boxed
    std::function<void*(Any& box)> unbox;  // the boxed value, or null for a box of another type
};

namespace SaveDetail {
template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<std::vector<T>> : std::true_type {};
template <typename T>
struct IsDictionary : std::false_type {};
template <typename T>
struct IsDictionary<std::unordered_map<std::string, T>> : std::true_type {};
template <typename>
inline constexpr bool kAlwaysFalse = false;

// Non-finite values as "NaN", "Infinity", "-Infinity".
SaveJson WriteReal(double value);
// Malformed UTF-8 as U+FFFD, as it will read back.
SaveJson WriteString(const std::string& value);
double ReadReal(const SaveJson& json);
std::int64_t ReadInteger(const SaveJson& json, std::int64_t min, std::int64_t max);
bool ReadBool(const SaveJson& json);
const std::string& ReadString(const SaveJson& json);
void ReadFloats(const SaveJson& json, float* out, std::size_t count);
const SaveJson& ExpectArray(const SaveJson& json);
const SaveJson& ExpectObject(const SaveJson& json);
[[noreturn]] void ThrowUnregistered(const std::type_info& type);
}  // namespace SaveDetail

class SaveTypes {
public:
    // Throws std::logic_error when the name already belongs to another type or the type to
    // another name; registering the same pair again replaces the functions.
    static void Register(SaveTypeInfo info);

    // An enum, stored as its underlying integer under `name`. Lists and dictionaries of it too.
    template <typename E>
    static void RegisterEnum(const std::string& name) {
        static_assert(std::is_enum_v<E>);
        RegisterWithContainers<E>(name, {}, {});
    }

    // A record type with its own writer and reader (the reader fills an existing value).
    template <typename T>
    static void RegisterRecord(const std::string& name, std::function<SaveJson(const T&)> write,
                               std::function<void(const SaveJson&, T&)> read) {
        static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>);
        if (!write || !read) throw std::logic_error("save type " + name + " needs a writer and a reader");
        RegisterWithContainers<T>(name, std::move(write), std::move(read));
    }

    static std::shared_ptr<const SaveTypeInfo> Find(std::type_index type);
    static std::shared_ptr<const SaveTypeInfo> Find(std::string_view name);

    // The stored name of T; throws SaveError(Unsupported) for an enum or record never registered.
    template <typename T>
    static std::string NameOf();

    template <typename T>
    static SaveJson Write(const T& value);
    // Throws SaveError(Corrupt) when `json` does not hold a T.
    template <typename T>
    static void Read(const SaveJson& json, T& value);

    // Makes T known to untyped loads (lists and dictionaries the game saves but never registered).
    template <typename T>
    static void Ensure() {
        if (!Find(typeid(T))) Register(MakeInfo<T>(NameOf<T>(), {}, {}));
    }

private:
    friend class SaveTypesBuiltIns;
    template <typename T>
    static SaveTypeInfo MakeInfo(std::string name, std::function<SaveJson(const T&)> write,
                                 std::function<void(const SaveJson&, T&)> read);
    template <typename T>
    static void RegisterWithContainers(const std::string& name, std::function<SaveJson(const T&)> write,
                                       std::function<void(const SaveJson&, T&)> read) {
        Register(MakeInfo<T>(name, std::move(write), std::move(read)));
        Register(MakeInfo<std::vector<T>>("List<" + name + ">", {}, {}));
        Register(MakeInfo<std::unordered_map<std::string, T>>("Dictionary<string," + name + ">", {}, {}));
    }
};

template <typename T>
std::string SaveTypes::NameOf() {
    using namespace SaveDetail;
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "long";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vector2>)
        return "Vector2";
    else if constexpr (std::is_same_v<T, Vector3>)
        return "Vector3";
    else if constexpr (std::is_same_v<T, Quaternion>)
        return "Quaternion";
    else if constexpr (std::is_same_v<T, Color>)
        return "Color";
    else if constexpr (IsList<T>::value)
        return "List<" + NameOf<typename T::value_type>() + ">";
    else if constexpr (IsDictionary<T>::value)
        return "Dictionary<string," + NameOf<typename T::mapped_type>() + ">";
    else if constexpr (std::is_arithmetic_v<T>)
        static_assert(kAlwaysFalse<T>, "save ints as int32_t or int64_t");
    else {
        if (auto info = Find(typeid(T))) return info->name;
        ThrowUnregistered(typeid(T));
    }
}

template <typename T>
SaveJson SaveTypes::Write(const T& value) {
    using namespace SaveDetail;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
        return SaveJson(value);
    else if constexpr (std::is_same_v<T, std::string>)
        return WriteString(value);
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return WriteReal(value);
    else if constexpr (std::is_same_v<T, Vector2>)
        return SaveJson::array({WriteReal(value.x), WriteReal(value.y)});
    else if constexpr (std::is_same_v<T, Vector3>)
        return SaveJson::array({WriteReal(value.x), WriteReal(value.y), WriteReal(value.z)});
    else if constexpr (std::is_same_v<T, Quaternion>)
        return SaveJson::array({WriteReal(value.x), WriteReal(value.y), WriteReal(value.z), WriteReal(value.w)});
    else if constexpr (std::is_same_v<T, Color>)
        return SaveJson::array({WriteReal(value.r), WriteReal(value.g), WriteReal(value.b), WriteReal(value.a)});
    else if constexpr (IsList<T>::value) {
        SaveJson out = SaveJson::array();
        for (const auto& item : value) out.push_back(Write(item));
        return out;
    } else if constexpr (IsDictionary<T>::value) {
        SaveJson out = SaveJson::object();
        for (const auto& [key, item] : value) out[key] = Write(item);
        return out;
    } else if constexpr (std::is_enum_v<T>) {
        return SaveJson(static_cast<std::int64_t>(value));
    } else {
        static_assert(!std::is_arithmetic_v<T>, "save ints as int32_t or int64_t");
        if (auto info = Find(typeid(T))) return info->write(&value);
        ThrowUnregistered(typeid(T));
    }
}

template <typename T>
void SaveTypes::Read(const SaveJson& json, T& value) {
    using namespace SaveDetail;
    if constexpr (std::is_same_v<T, bool>)
        value = ReadBool(json);
    else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
        value = static_cast<T>(ReadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        value = static_cast<T>(ReadReal(json));
    else if constexpr (std::is_same_v<T, std::string>)
        value = ReadString(json);
    else if constexpr (std::is_same_v<T, Vector2>) {
        float f[2];
        ReadFloats(json, f, 2);
        value = Vector2(f[0], f[1]);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        float f[3];
        ReadFloats(json, f, 3);
        value = Vector3(f[0], f[1], f[2]);
    } else if constexpr (std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>) {
        float f[4];
        ReadFloats(json, f, 4);
        value = T(f[0], f[1], f[2], f[3]);
    } else if constexpr (IsList<T>::value) {
        T items;
        for (const auto& item : ExpectArray(json)) {
            typename T::value_type v{};
            Read(item, v);
            items.push_back(std::move(v));
        }
        value = std::move(items);
    } else if constexpr (IsDictionary<T>::value) {
        T items;
        for (const auto& [key, item] : ExpectObject(json).items()) {
            typename T::mapped_type v{};
            Read(item, v);
            items.emplace(key, std::move(v));
        }
        value = std::move(items);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<U>::max());
        constexpr auto kTop = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        value = static_cast<T>(ReadInteger(json, static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                                           static_cast<std::int64_t>(kMax < kTop ? kMax : kTop)));
    } else {
        if (auto info = Find(typeid(T))) return info->read(json, &value);
        ThrowUnregistered(typeid(T));
    }
}

template <typename T>
SaveTypeInfo SaveTypes::MakeInfo(std::string name, std::function<SaveJson(const T&)> write,
                                 std::function<void(const SaveJson&, T&)> read) {
    SaveTypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if (write)
        info.write = [write](const void* v) { return write(*static_cast<const T*>(v)); };
    else
        info.write = [](const void* v) { return Write(*static_cast<const T*>(v)); };
    if (read)
        info.read = [read](const SaveJson& j, void* v) { read(j, *static_cast<T*>(v)); };
    else
        info.read = [](const SaveJson& j, void* v) { Read(j, *static_cast<T*>(v)); };
    info.create = [] { return Any(T{}); };
    info.unbox = [](Any& box) -> void* { return std::any_cast<T>(&box); };
    return info;
}

}  // namespace Host
