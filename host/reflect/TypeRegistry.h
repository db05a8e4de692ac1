// Host::TypeRegistry: every registered type and enumeration by full name, short name and C++
// type; modules (named groups of types in registration order); "create a component by type name";
// the transform types with fields of their own in scene files (TransformExtension.h).
// Registrations run before main; queries from any thread after.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Host {

class Component;
class EnumInfo;
class GameObject;
class TypeInfo;
struct TransformExtension;

struct ModuleInfo {
    std::string name;
    std::vector<const TypeInfo*> types;  // in registration order
};

class TypeRegistry {
public:
    // A type by full name ("Qor.Settings.QorProjectSetting"), else by short name (the first
    // registered of that name); null when unknown.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* FindByFullName(std::string_view fullName);
    static const TypeInfo* Of(std::type_index id);
    template <typename T>
    static const TypeInfo* Of() {
        return Of(typeid(T));
    }
    static const EnumInfo* FindEnum(std::string_view name);
    static const EnumInfo* EnumOf(std::type_index id);

    // Every type in registration order.
    static std::vector<const TypeInfo*> AllTypes();
    // Strict subclasses of `base` in registration order.
    static std::vector<const TypeInfo*> DerivedTypes(const TypeInfo& base);
    static std::vector<ModuleInfo> Modules();
    static const ModuleInfo* FindModule(std::string_view name);

    // Adds a component of the named registered type (Awake/OnEnable run as for AddComponent);
    // null when the type is unknown, cannot be created or is not a component.
    static Component* AddComponent(GameObject& go, std::string_view typeName);
    static Component* AddComponent(GameObject& go, const TypeInfo& type);

    // The transform extension stored under `key` of a "transform" node, or null.
    static const TransformExtension* FindTransformExtension(std::string_view key);
    // The transform extension of the transform type `id`, else of its nearest registered base; null
    // when none.
    static const TransformExtension* TransformExtensionOf(std::type_index id);

    // --- Used by registrations --------------------------------------------------------------
    // The entry of `id`, created with `fullName` on first use.
    static TypeInfo& Define(std::type_index id, std::string_view fullName);
    static EnumInfo& DefineEnum(std::type_index id, std::string_view fullName);
    static void AddToModule(const TypeInfo& type, const std::string& module);
    // Registers the extension of the transform type `id` (one per type and per key: a second for
    // either is ignored and the first returned).
    static const TransformExtension& AddTransformExtension(std::type_index id, TransformExtension extension);
};

}  // namespace Host
