// Qor::AssemblyUtils: the program's own types, from the host's type registry: the game's module,
// whether a type exists, types by condition, and new instances of implementations and subclasses in
// the framework core's module. Any thread once registrations are done.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/reflect/TypeInfo.h"
#include "host/reflect/TypeRegistry.h"

namespace Qor {

// Asked of something the current state cannot give (no game module is registered).
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A chosen type cannot be made without parameters (abstract, or no such constructor).
class MissingMethodException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssemblyUtils {
public:
    // The module the framework core registers its types in.
    static constexpr std::string_view CoreModuleName = "Qor";
    // The name of the game's main module ("Game" unless set).
    static std::string GameModuleName();
    static void SetGameModuleName(std::string name);

    // The first registered module of the game module's name, cached once found; throws
    // InvalidOperationException (and caches nothing) when there is none.
    static const Host::ModuleInfo& GetGameAssembly();

    // A registered type with the short name `className` in the namespace `nameSpace` ("" for
    // types outside any namespace).
    static bool CheckClassExist(std::string_view className, std::string_view nameSpace = {});

    // The types passing `typeCondition` among those of the modules passing
    // `assembliesCondition`, in module order, then each module's type order.
    static std::vector<const Host::TypeInfo*> FindTypesInAssemblies(
        const std::function<bool(const Host::ModuleInfo&)>& assembliesCondition,
        const std::function<bool(const Host::TypeInfo&)>& typeCondition);

    // A new instance of the first type of the core module (in module order) that can be used as
    // I, is not I and not one of `typesToExclude`; null when there is none. Throws
    // MissingMethodException when that type cannot be made without parameters.
    template <typename I>
    static std::unique_ptr<I> GetNewInstanceOfInterface(const std::vector<std::type_index>& typesToExclude) {
        const Host::TypeInfo* target = Host::TypeRegistry::Of<I>();
        if (!target) return nullptr;
        const Host::TypeInfo* chosen = FirstImplementation(*target, typesToExclude);
        return chosen ? Make<I>(*chosen) : nullptr;
    }

    // One new instance of every type of the core module that derives from T, directly or not (T
    // itself excluded), in module order. Throws MissingMethodException for a type that cannot be
    // made without parameters.
    template <typename T>
    static std::vector<std::unique_ptr<T>> GetChildTypeObjectList() {
        std::vector<std::unique_ptr<T>> out;
        const Host::TypeInfo* base = Host::TypeRegistry::Of<T>();
        if (!base) return out;
        for (const Host::TypeInfo* type : CoreTypes())
            if (type->IsSubclassOf(*base)) out.push_back(Make<T>(*type));
        return out;
    }

private:
    static std::vector<const Host::TypeInfo*> CoreTypes();
    static const Host::TypeInfo* FirstImplementation(const Host::TypeInfo& target,
                                                     const std::vector<std::type_index>& typesToExclude);
    static void ThrowCannotCreate(const Host::TypeInfo& type);

    template <typename T>
    static std::unique_ptr<T> Make(const Host::TypeInfo& type) {
        static_assert(std::has_virtual_destructor_v<T>, "instances are owned through the base");
        std::unique_ptr<T> made = type.CanCreate() ? type.CreateAs<T>() : nullptr;
        if (!made) ThrowCannotCreate(type);
        return made;
    }

    static std::atomic<const Host::ModuleInfo*> GameAssembly;
};

}  // namespace Qor
