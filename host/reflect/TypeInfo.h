// Host::TypeInfo and Host::MemberInfo: what the registry knows of one type (names, base chain,
// interfaces, factory, fields and properties) and of one member (get/set through Host::Any, and
// its file form). Filled by registrations before main; read from any thread after.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"

namespace Host {

class Object;
class TypeInfo;
struct SerialContext;

enum class MemberKind { Field, Property };
HOST_ENUM_NAMES(MemberKind, Field, Property);
// Private members of a base are not found through a derived type; protected ones are.
enum class Visibility { Public, Protected, Private };
HOST_ENUM_NAMES(Visibility, Public, Protected, Private);

// A pointer to an object together with its registered, most derived type.
struct Instance {
    const TypeInfo* type = nullptr;
    void* ptr = nullptr;
    explicit operator bool() const { return type && ptr; }
};

class MemberInfo {
public:
    // Reads through a pointer to the declaring type; none when the member cannot be read.
    using Getter = std::function<Any(const void*)>;
    // False when the value is not exactly of the member's type.
    using Setter = std::function<bool(void*, const Any&)>;
    // File form of the value (absent when the value type has none).
    using JsonReader = std::function<bool(void*, const nlohmann::json&, SerialContext&, std::string& why)>;
    using JsonWriter = std::function<void(const void*, nlohmann::json& out, SerialContext&)>;
    // Value equality of two boxes of the member's type: two empty boxes are equal, a box of another
    // type equals nothing; floats that are both NaN are equal.
    using Equality = bool (*)(const Any&, const Any&);

    std::string name;
    MemberKind kind = MemberKind::Field;
    Visibility visibility = Visibility::Public;
    std::type_index valueType = typeid(void);
    const TypeInfo* declaringType = nullptr;
    Getter get;
    Setter set;
    JsonReader readJson;
    JsonWriter writeJson;
    bool (*hasFileForm)() = nullptr;
    // Set when the value type has an equality test (lists: when their items have one).
    Equality equals = nullptr;

    bool IsPublic() const { return visibility == Visibility::Public; }
    bool CanRead() const { return static_cast<bool>(get); }
    bool CanWrite() const { return static_cast<bool>(set); }
    bool CanCompare() const { return equals != nullptr; }
    // Fields with a file form are stored in scene, template and data files and copied by Instantiate.
    bool IsStored() const { return kind == MemberKind::Field && hasFileForm && hasFileForm(); }

    // On an instance of the declaring type or of a type derived from it. Empty Any when the member
    // cannot be read or the instance is not of a fitting type.
    Any GetValue(Instance obj) const;
    // False when the member cannot be written, the value is of another type or the instance does not fit.
    bool SetValue(Instance obj, const Any& value) const;
};

// A public method callable by name with no argument or one (int, float, text, ...): animation
// events, timeline signals and the stored listeners of scene events call these on the components
// of an object.
class MethodInfo {
public:
    // Calls through a pointer to the declaring type; false when the argument is not exactly of
    // the parameter's type.
    using Invoker = std::function<bool(void*, const Any&)>;
    // The argument for a scene object: the object, or its component, seen as the parameter's type
    // (null for none); an empty Any when the object has nothing of that type.
    using ObjectArgument = std::function<Any(Object*)>;

    std::string name;
    // typeid(void) for a method without a parameter.
    std::type_index parameterType = typeid(void);
    const TypeInfo* declaringType = nullptr;
    Invoker invoke;
    // Set when the parameter is a scene object or component (a pointer or a Ref).
    ObjectArgument objectArgument;

    bool TakesArgument() const { return parameterType != typeid(void); }
    // On an instance of the declaring type or of a type derived from it; false when the instance
    // does not fit or the argument is of another type (ignored for a method without a parameter).
    bool Invoke(Instance obj, const Any& argument = {}) const;
};

class TypeInfo {
public:
    TypeInfo(std::type_index id, std::string fullName);

    std::type_index Id() const { return id_; }
    // "Qor.Settings.QorProjectSetting", "Qor.Settings" and "QorProjectSetting".
    const std::string& FullName() const { return fullName_; }
    const std::string& Namespace() const { return namespace_; }
    const std::string& Name() const { return name_; }
    // The module the registration named ("" for none).
    const std::string& Module() const { return module_; }

    // The registered base class, or null.
    const TypeInfo* BaseType() const;
    // Interfaces this type registers itself (not those of its bases).
    std::vector<const TypeInfo*> Interfaces() const;
    // A strict subclass of `base` through the base chain.
    bool IsSubclassOf(const TypeInfo& base) const;
    // This type, a subclass of `target`, or an implementation of the interface `target`.
    bool IsAssignableTo(const TypeInfo& target) const;
    bool IsSerializable() const { return serializable_; }

    // A factory exists for types with a public parameterless constructor that are not abstract.
    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new instance seen as a `target` (a base, interface or the type itself); null when the
    // type cannot be created or is not a `target`.
    void* CreateAs(const TypeInfo& target) const;
    template <typename T>
    std::unique_ptr<T> CreateAs() const;
    // The execution order the type declares (components).
    std::optional<int> ExecutionOrder() const { return executionOrder_; }

    // `ptr` points at an instance of this type; the result points at the same object seen as
    // `target` (null when it is not one).
    void* CastTo(void* ptr, const TypeInfo& target) const;

    // The members this type registers, in declared order.
    const std::vector<MemberInfo>& DeclaredMembers() const { return members_; }
    // A field or property by name: this type's own (any visibility), then its bases' public and
    // protected ones, nearest first.
    const MemberInfo* FindMember(std::string_view name) const;
    const MemberInfo* FindField(std::string_view name) const;
    const MemberInfo* FindProperty(std::string_view name) const;
    // Public properties: this type's in declared order, then each base's.
    std::vector<const MemberInfo*> PublicProperties() const;
    // Every stored field of the object, the root base's first, private fields of bases included.
    std::vector<const MemberInfo*> StoredFields() const;

    // The methods this type registers, in declared order.
    const std::vector<MethodInfo>& DeclaredMethods() const { return methods_; }
    // A method by name: this type's, then its bases', nearest first.
    const MethodInfo* FindMethod(std::string_view name) const;

    // The step run just before an object is written out and the one run just after it was read
    // (the nearest registered along the base chain).
    void RunBeforeSave(void* ptr) const;
    void RunAfterLoad(void* ptr) const;

    // --- Filled by TypeRegistration -------------------------------------------------------
    using Cast = void* (*)(void*);
    void SetBase(std::type_index base, Cast cast) { base_ = Edge{base, cast}; }
    void AddInterface(std::type_index iface, Cast cast) { interfaces_.push_back({iface, cast}); }
    void SetModule(std::string module) { module_ = std::move(module); }
    void SetSerializable() { serializable_ = true; }
    void SetFactory(std::function<void*()> create) { create_ = std::move(create); }
    void SetExecutionOrder(int order) { executionOrder_ = order; }
    void AddMember(MemberInfo m);
    void AddMethod(MethodInfo m);
    void SetBeforeSave(std::function<void(void*)> fn) { beforeSave_ = std::move(fn); }
    void SetAfterLoad(std::function<void(void*)> fn) { afterLoad_ = std::move(fn); }

private:
    struct Edge {
        std::type_index target;
        Cast cast;
    };
    const MemberInfo* Find(std::string_view name, std::optional<MemberKind> kind) const;
    void* Walk(void* ptr, const TypeInfo& target, bool cast) const;
    const TypeInfo* NearestWithHook(bool beforeSave, void*& ptr) const;

    std::type_index id_;
    std::string fullName_, namespace_, name_, module_;
    std::optional<Edge> base_;
    std::vector<Edge> interfaces_;
    bool serializable_ = false;
    std::function<void*()> create_;
    std::optional<int> executionOrder_;
    std::vector<MemberInfo> members_;
    std::vector<MethodInfo> methods_;
    std::function<void(void*)> beforeSave_, afterLoad_;
};

// Splits "A.B.C" into namespace "A.B" and name "C".
void SplitFullName(const std::string& fullName, std::string& ns, std::string& name);

}  // namespace Host

#include "host/reflect/TypeRegistry.h"

template <typename T>
std::unique_ptr<T> Host::TypeInfo::CreateAs() const {
    const TypeInfo* target = TypeRegistry::Of(typeid(T));
    if (!target) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(CreateAs(*target)));
}
