/*
 * Keeps the process-wide table that maps a C++ type to the name stored beside its saved value and
 * back, and holds the JSON conversions for basic values. Saving an Any looks its type up to get a
 * name and a writer; an untyped load goes from the stored name to a reader. Readers check the
 * JSON's shape before using it and throw SaveError(Corrupt) on a mismatch, which
 * SaveStore::ReadGuarded rethrows with the key named.
 */
#include "host/storage/SaveTypes.h"

#include <cmath>
#include <map>
#include <mutex>

#include "host/base/Utf8.h"

namespace Host {

namespace {

// Both maps point at the same immutable infos and change together under `mutex`, so a type and its
// name lead to one another.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const SaveTypeInfo>> byType;
    std::map<std::string, std::shared_ptr<const SaveTypeInfo>, std::less<>> byName;
};

// Type and name must pair one to one, or a stored name could reach another type's reader. Both
// checks run before either map changes, so a refused info leaves the registry as it was. Adding
// the same pair again replaces the info.
void Add(Registry& r, SaveTypeInfo info) {
    auto byName = r.byName.find(info.name);
    if (byName != r.byName.end() && byName->second->type != info.type)
        throw std::logic_error("save type name " + info.name + " already belongs to " +
                               Demangle(byName->second->type.name()));
    auto byType = r.byType.find(info.type);
    if (byType != r.byType.end() && byType->second->name != info.name)
        throw std::logic_error(Demangle(info.type.name()) + " is already saved as " + byType->second->name);
    auto shared = std::make_shared<const SaveTypeInfo>(std::move(info));
    // The keys come from `shared`, as `info` has been moved from.
    r.byType[shared->type] = shared;
    r.byName[shared->name] = shared;
}

[[noreturn]] void Corrupt(const std::string& what, const SaveJson& json) {
    // The replace handler keeps malformed UTF-8 from making dump throw in place of the error being
    // built.
    std::string text = json.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
    // 61 bytes plus the three dots make 64.
    if (text.size() > 64) text = text.substr(0, 61) + "...";
    throw SaveError(SaveErrorKind::Corrupt, "expected " + what + ", found " + text);
}

}  // namespace

// Basic types and their lists and dictionaries are known before the first call, so that an
// untyped load in a fresh process can rebuild them.
class SaveTypesBuiltIns {
public:
    template <typename T>
    static void AddWithContainers(Registry& r) {
        Add(r, SaveTypes::MakeInfo<T>(SaveTypes::NameOf<T>(), {}, {}));
        Add(r, SaveTypes::MakeInfo<std::vector<T>>(SaveTypes::NameOf<std::vector<T>>(), {}, {}));
        using Dict = std::unordered_map<std::string, T>;
        Add(r, SaveTypes::MakeInfo<Dict>(SaveTypes::NameOf<Dict>(), {}, {}));
    }
    static Registry& Get() {
        // Initialisation of a local static runs once, with other threads waiting for it, so these
        // Adds need no lock.
        static Registry* registry = [] {
            auto* r = new Registry;  // lives for the process: types may be looked up during exit
            AddWithContainers<bool>(*r);
            AddWithContainers<std::int32_t>(*r);
            AddWithContainers<std::int64_t>(*r);
            AddWithContainers<float>(*r);
            AddWithContainers<double>(*r);
            AddWithContainers<std::string>(*r);
            AddWithContainers<Vector2>(*r);
            AddWithContainers<Vector3>(*r);
            AddWithContainers<Quaternion>(*r);
            AddWithContainers<Color>(*r);
            return r;
        }();
        return *registry;
    }
};

void SaveTypes::Register(SaveTypeInfo info) {
    Registry& r = SaveTypesBuiltIns::Get();
    std::lock_guard lock(r.mutex);
    Add(r, std::move(info));
}

std::shared_ptr<const SaveTypeInfo> SaveTypes::Find(std::type_index type) {
    Registry& r = SaveTypesBuiltIns::Get();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    // Shared ownership lets the caller use the info after the lock is released, even if a later
    // Register replaces it.
    return it == r.byType.end() ? nullptr : it->second;
}

std::shared_ptr<const SaveTypeInfo> SaveTypes::Find(std::string_view name) {
    Registry& r = SaveTypesBuiltIns::Get();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

namespace SaveDetail {

SaveJson WriteReal(double value) {
    // JSON has no such numbers and the library would dump them as null, so they travel as strings
    // that ReadReal matches exactly.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

SaveJson WriteString(const std::string& value) {
    // The library's default dump throws on malformed UTF-8, so it is replaced here, before the
    // value joins a tree.
    return Utf8::IsValid(value) ? value : Utf8::Sanitize(value);
}

double ReadReal(const SaveJson& json) {
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) {
        const auto& s = json.get_ref<const std::string&>();
        if (s == "NaN") return std::nan("");
        if (s == "Infinity") return HUGE_VAL;
        if (s == "-Infinity") return -HUGE_VAL;
    }
    Corrupt("a number", json);
}

std::int64_t ReadInteger(const SaveJson& json, std::int64_t min, std::int64_t max) {
    // Tested first because is_number_integer is also true for unsigned values. Comparing as
    // unsigned stops 2^63 from wrapping to a negative. `min` is not compared here, so it must not
    // be above zero, nor `max` below it. With -128 to 127, 200 is refused here and -5 is accepted
    // below; 3.0 is a float and matches neither branch.
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(v);
    } else if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if (v >= min && v <= max) return v;
    }
    Corrupt("an integer from " + std::to_string(min) + " to " + std::to_string(max), json);
}

bool ReadBool(const SaveJson& json) {
    if (!json.is_boolean()) Corrupt("true or false", json);
    return json.get<bool>();
}

const std::string& ReadString(const SaveJson& json) {
    if (!json.is_string()) Corrupt("a string", json);
    // The reference points into `json` and is valid only while that value lives unchanged.
    return json.get_ref<const std::string&>();
}

void ReadFloats(const SaveJson& json, float* out, std::size_t count) {
    if (!json.is_array() || json.size() != count) Corrupt("an array of " + std::to_string(count) + " numbers", json);
    // An element that is not a number throws midway, leaving the earlier ones already written to
    // `out`.
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(ReadReal(json[i]));
}

const SaveJson& ExpectArray(const SaveJson& json) {
    if (!json.is_array()) Corrupt("an array", json);
    return json;
}

const SaveJson& ExpectObject(const SaveJson& json) {
    if (!json.is_object()) Corrupt("an object", json);
    return json;
}

void ThrowUnregistered(const std::type_info& type) {
    throw SaveError(SaveErrorKind::Unsupported,
                    "the save store cannot write or read " + TypeNameOf(type) + ": register it with SaveTypes");
}

}  // namespace SaveDetail
}  // namespace Host
