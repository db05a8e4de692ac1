// Cfg::H::CTypeName: the registry of text-table row types and their asset paths, set once by
// generated code before use. No lock; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "core/Runtime/Config/CfgInterfaces.h"

namespace Cfg::H {

class CTypeName {
public:
    using Registry = std::unordered_map<std::type_index, std::string>;
    using CfgGetter = std::function<std::shared_ptr<ICfg>(std::string_view, std::int32_t)>;

    // None until generated code sets it.
    static const Registry* Tns() { return s_Tns.get(); }
    static const CfgGetter& GetCfg() { return s_GetCfg; }

    static bool TryGetAssetPath(std::type_index type, std::string& path);
    // Replaces the path of a registered type; an unknown one logs "Config type {0} not found".
    static bool SetAssetPath(std::type_index type, std::string path);

protected:
    static void SetTns(Registry registry) { s_Tns = std::make_unique<Registry>(std::move(registry)); }
    static void SetGetCfg(CfgGetter getter) { s_GetCfg = std::move(getter); }

private:
    static inline std::unique_ptr<Registry> s_Tns;
    static inline CfgGetter s_GetCfg;
};

}  // namespace Cfg::H
