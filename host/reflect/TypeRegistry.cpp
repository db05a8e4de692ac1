/*
 * Keeps the process-wide tables behind the registry's static methods in one object that R() hands
 * out. A definition appends its entry to a deque and then enters a pointer to it in maps by C++
 * type and by name, so a query is one or two map lookups that end in the entry or null. Where a
 * key is already taken, the first entry stays and the later one does not replace it. Nothing here
 * takes a lock, so the tables must be filled before several threads read them.
 */
#include "host/reflect/TypeRegistry.h"

#include <deque>
#include <unordered_map>

#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/EnumInfo.h"
#include "host/reflect/TransformExtension.h"
#include "host/reflect/TypeInfo.h"

namespace Host {

namespace Detail {
void RegisterHostTypes();
}

namespace {
// The maps hold plain pointers into the deques. Adding at the end of a deque leaves its existing
// elements where they are, and no method here removes an entry, so the pointers and references
// handed out stay good for the registry's lifetime.
struct Registry {
    std::deque<TypeInfo> types;  // stable addresses, registration order
    std::unordered_map<std::type_index, TypeInfo*> byId;
    std::unordered_map<std::string, TypeInfo*> byFullName;
    std::unordered_map<std::string, TypeInfo*> byShortName;  // the first of each short name
    std::deque<EnumInfo> enums;
    std::unordered_map<std::type_index, EnumInfo*> enumById;
    std::unordered_map<std::string, EnumInfo*> enumByName;
    // Unlike the deques, this vector may move its elements when a module is added.
    std::vector<ModuleInfo> modules;
    std::deque<TransformExtension> extensions;  // stable addresses
    std::unordered_map<std::type_index, const TransformExtension*> extensionById;
    std::unordered_map<std::string, const TransformExtension*> extensionByKey;
};

// The entry under `key`, or null.
template <typename Map, typename Key>
typename Map::mapped_type Lookup(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it != map.end() ? it->second : nullptr;
}

// The registry is a local static, built on first use, so static objects in other source files can
// register in whatever order they are initialised.
Registry& R() {
    static Registry r;
    // The host's own base types come first, whichever registration runs first.
    static bool hostTypes = false;
    if (!hostTypes) {
        // Set before the call: a registration made inside it comes back through R() and would
        // otherwise start the host registration again. The call also stands outside the
        // initialiser of `r`, because re-entering a static's own initialisation is undefined.
        hostTypes = true;
        Detail::RegisterHostTypes();
    }
    return r;
}
}  // namespace

// A second call for the same `id` returns the existing entry and ignores its `fullName`. The name
// maps use emplace, which keeps an existing key: after "A.Dog" and then "B.Dog", the short name
// "Dog" still leads to A.Dog, while B.Dog is found by its full name.
TypeInfo& TypeRegistry::Define(std::type_index id, std::string_view fullName) {
    Registry& r = R();
    if (auto it = r.byId.find(id); it != r.byId.end()) return *it->second;
    TypeInfo& t = r.types.emplace_back(id, std::string(fullName));
    r.byId.emplace(id, &t);
    r.byFullName.emplace(t.FullName(), &t);
    r.byShortName.emplace(t.Name(), &t);
    return t;
}

// Works as Define does, except that full and short names share one map, so a name of either kind
// that is already present is kept.
EnumInfo& TypeRegistry::DefineEnum(std::type_index id, std::string_view fullName) {
    Registry& r = R();
    if (auto it = r.enumById.find(id); it != r.enumById.end()) return *it->second;
    EnumInfo& e = r.enums.emplace_back(id, std::string(fullName));
    r.enumById.emplace(id, &e);
    r.enumByName.emplace(e.FullName(), &e);
    r.enumByName.emplace(e.Name(), &e);
    return e;
}

// Finds the module by a linear search and creates it on first use, so modules stand in the order
// they were first named. Adding a type twice to one module has no effect, but a type may be in
// several modules.
void TypeRegistry::AddToModule(const TypeInfo& type, const std::string& module) {
    Registry& r = R();
    for (auto& m : r.modules) {
        if (m.name != module) continue;
        for (const TypeInfo* t : m.types)
            if (t == &type) return;
        m.types.push_back(&type);
        return;
    }
    r.modules.push_back({module, {&type}});
}

const TransformExtension& TypeRegistry::AddTransformExtension(std::type_index id, TransformExtension extension) {
    Registry& r = R();
    if (auto it = r.extensionById.find(id); it != r.extensionById.end()) return *it->second;
    // The type is checked before the key. A new type with a taken key gets the existing extension
    // back and is not entered under its own `id`.
    if (auto it = r.extensionByKey.find(extension.key); it != r.extensionByKey.end()) return *it->second;
    const TransformExtension& e = r.extensions.emplace_back(std::move(extension));
    r.extensionById.emplace(id, &e);
    // The key is taken from the stored entry because `extension` has been moved from by now.
    r.extensionByKey.emplace(e.key, &e);
    return e;
}

const TransformExtension* TypeRegistry::FindTransformExtension(std::string_view key) {
    return Lookup(R().extensionByKey, std::string(key));
}

const TransformExtension* TypeRegistry::TransformExtensionOf(std::type_index id) {
    const Registry& r = R();
    // The direct lookup also serves an `id` that has an extension but no type entry, which the
    // walk below could not start from.
    if (const TransformExtension* e = Lookup(r.extensionById, id)) return e;
    // A registered subclass of an extended transform type stores what its base does.
    for (const TypeInfo* t = Of(id); t; t = t->BaseType())
        if (const TransformExtension* e = Lookup(r.extensionById, t->Id())) return e;
    return nullptr;
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) {
    return Lookup(R().byFullName, std::string(fullName));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    // A full name wins, so a type whose whole name is "Dog" hides the short name of
    // "Zoo.Animals.Dog".
    if (const TypeInfo* t = FindByFullName(name)) return t;
    return Lookup(R().byShortName, std::string(name));
}

const TypeInfo* TypeRegistry::Of(std::type_index id) { return Lookup(R().byId, id); }

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) { return Lookup(R().enumByName, std::string(name)); }

const EnumInfo* TypeRegistry::EnumOf(std::type_index id) { return Lookup(R().enumById, id); }

std::vector<const TypeInfo*> TypeRegistry::AllTypes() {
    std::vector<const TypeInfo*> out;
    for (auto& t : R().types) out.push_back(&t);
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedTypes(const TypeInfo& base) {
    std::vector<const TypeInfo*> out;
    for (auto& t : R().types)
        if (t.IsSubclassOf(base)) out.push_back(&t);
    return out;
}

std::vector<ModuleInfo> TypeRegistry::Modules() {
    return R().modules;
}

// The pointer leads into the module vector, so it holds until a new module is added.
const ModuleInfo* TypeRegistry::FindModule(std::string_view name) {
    for (auto& m : R().modules)
        if (m.name == name) return &m;
    return nullptr;
}

Component* TypeRegistry::AddComponent(GameObject& go, std::string_view typeName) {
    const TypeInfo* t = Find(typeName);
    return t ? AddComponent(go, *t) : nullptr;
}

// The checks run before anything is created, so a refused type leaves the object as it was.
Component* TypeRegistry::AddComponent(GameObject& go, const TypeInfo& type) {
    const TypeInfo* component = Of<Component>();
    const TypeInfo* transform = Of<Transform>();
    // An object has exactly one transform, made with it.
    if (!component || !type.CanCreate() || !type.IsAssignableTo(*component) || type.IsAssignableTo(*transform))
        return nullptr;
    return go.AddComponentWith([&] { return type.CreateAs<Component>(); }, type.ExecutionOrder());
}

}  // namespace Host
