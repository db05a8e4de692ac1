#include "core/Runtime/Utils/AssemblyUtils.h"

#include <algorithm>
#include <mutex>

namespace Qor {

std::atomic<const Host::ModuleInfo*> AssemblyUtils::GameAssembly{nullptr};

namespace {
std::mutex g_nameMutex;
std::string g_gameModuleName = "Game";
}  // namespace

std::string AssemblyUtils::GameModuleName() {
    std::lock_guard lock(g_nameMutex);
    return g_gameModuleName;
}

void AssemblyUtils::SetGameModuleName(std::string name) {
    std::lock_guard lock(g_nameMutex);
    g_gameModuleName = std::move(name);
    GameAssembly = nullptr;
}

const Host::ModuleInfo& AssemblyUtils::GetGameAssembly() {
    if (const Host::ModuleInfo* cached = GameAssembly.load()) return *cached;
    const std::string name = GameModuleName();
    const Host::ModuleInfo* found = Host::TypeRegistry::FindModule(name);
    if (!found) throw InvalidOperationException("No loaded module is named '" + name + "'");
    GameAssembly = found;
    return *found;
}

bool AssemblyUtils::CheckClassExist(std::string_view className, std::string_view nameSpace) {
    const auto all = Host::TypeRegistry::AllTypes();
    return std::any_of(all.begin(), all.end(),
                       [&](const Host::TypeInfo* t) { return t->Name() == className && t->Namespace() == nameSpace; });
}

std::vector<const Host::TypeInfo*> AssemblyUtils::FindTypesInAssemblies(
    const std::function<bool(const Host::ModuleInfo&)>& assembliesCondition,
    const std::function<bool(const Host::TypeInfo&)>& typeCondition) {
    std::vector<const Host::TypeInfo*> out;
    for (const Host::ModuleInfo& module : Host::TypeRegistry::Modules()) {
        if (!assembliesCondition(module)) continue;
        for (const Host::TypeInfo* type : module.types)
            if (typeCondition(*type)) out.push_back(type);
    }
    return out;
}

std::vector<const Host::TypeInfo*> AssemblyUtils::CoreTypes() {
    const Host::ModuleInfo* core = Host::TypeRegistry::FindModule(CoreModuleName);
    return core ? core->types : std::vector<const Host::TypeInfo*>{};
}

const Host::TypeInfo* AssemblyUtils::FirstImplementation(const Host::TypeInfo& target,
                                                         const std::vector<std::type_index>& typesToExclude) {
    for (const Host::TypeInfo* type : CoreTypes()) {
        if (type == &target || !type->IsAssignableTo(target)) continue;
        if (std::find(typesToExclude.begin(), typesToExclude.end(), type->Id()) != typesToExclude.end()) continue;
        return type;
    }
    return nullptr;
}

void AssemblyUtils::ThrowCannotCreate(const Host::TypeInfo& type) {
    throw MissingMethodException("Cannot create an instance of '" + type.FullName() + "' without parameters");
}

}  // namespace Qor
