// ILFixSettings: the loader's front over the hot-fix settings of the running host: the raw patch
// folder, the module list (built once, until Clear) and the packaged folder. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/ILFixSettingData.h"

class ILFixSettings {
public:
    // The game's own patchable module.
    static constexpr const char* GameModuleName = "game";

    // The running host's front, made on first use with the settings asset of that moment (none
    // when the asset is missing; then no module is listed and no key is set). Null without a host.
    static ILFixSettings* Instance();

    // The persistent folder followed by "/Patch": the raw patches.
    static std::string PatchPath();
    // The configured modules in order, then the game's own module when the switch is on and the
    // list lacks it.
    static const std::vector<std::string>& Assemblies();
    static std::string AssetBundleName();
    static void SetAssetBundleName(std::string value);
    static std::string OutputFolder();
    static void SetOutputFolder(std::string value);
    // The public key patches are checked with; empty when none is configured.
    static std::string PatchPublicKey();
    // Forgets the module list; the next read builds it again.
    static void Clear();

    std::shared_ptr<ILFixSettingData> m_Data;

private:
    std::vector<std::string> assemblies_;
    bool assembliesBuilt_ = false;
};
