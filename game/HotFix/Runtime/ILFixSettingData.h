// ILFixSettingData: the hot-fix settings, a project settings asset (packaged as
// "ILFixSettingData"): which code modules may have patches, where the packaged patches lie, and the
// public key every patch must be signed for. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

class ILFixSettingData : public Qor::Settings::QorProjectSetting<ILFixSettingData> {
public:
    // Names of the modules that may have patches.
    std::vector<std::string> Assemblies;
    // Also patch the game's own module (ILFixSettings::GameModuleName).
    bool IncludeGameModule = true;
    // A bundle name; the loader does not read it.
    std::string AssetBundleName = "patch";
    // Folder of the packaged patch files, handed to the patch reader.
    std::string OutputFolder = "Assets/Patch";
    // The Ed25519 public key (32 bytes, Base64) that every patch's signature must verify with. A
    // deployment sets it; while it is empty no patch is loaded.
    std::string PatchPublicKey;

    // The project settings asset; none, with the settings' error line, when it is missing.
    static std::shared_ptr<ILFixSettingData> Get();

private:
    HOST_REFLECTED;
};
