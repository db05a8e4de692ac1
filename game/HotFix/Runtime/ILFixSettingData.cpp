#include "game/HotFix/Runtime/ILFixSettingData.h"

#include "common/Runtime/Settings/ProjectSettings.h"

const Host::TypeRegistration ILFixSettingData::reflection_ =
    Host::RegisterType<ILFixSettingData>("ILFixSettingData")
        .Base<Host::DataAsset>()
        .Field("Assemblies", &ILFixSettingData::Assemblies)
        .Field("IncludeGameModule", &ILFixSettingData::IncludeGameModule)
        .Field("AssetBundleName", &ILFixSettingData::AssetBundleName)
        .Field("OutputFolder", &ILFixSettingData::OutputFolder)
        .Field("PatchPublicKey", &ILFixSettingData::PatchPublicKey);

std::shared_ptr<ILFixSettingData> ILFixSettingData::Get() {
    return Qor::Settings::ProjectSettings::Get<ILFixSettingData>();
}
