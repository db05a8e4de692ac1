/*
 * Registers the localization setting and its split type with the host's reflection, tying field
 * names to members, and fetches the setting through ProjectSettings.
 */
#include "core/Runtime/Localization/LocalizationSetting.h"

#include "common/Runtime/Settings/ProjectSettings.h"

namespace Qor::Localization {

namespace {
// Objects in one source file are initialized in order of definition, so the split type is
// registered before the setting whose list holds it.
const Host::TypeRegistration kSplit = Host::RegisterType<LocalizationSplit>("Qor.Localization.LocalizationSplit")
                                          .Field("prefixes", &LocalizationSplit::prefixes)
                                          .Field("outputFolder", &LocalizationSplit::outputFolder);
}  // namespace

const Host::TypeRegistration LocalizationSetting::reflection_ =
    Host::RegisterType<LocalizationSetting>("Qor.Localization.LocalizationSetting")
        .Base<Host::DataAsset>()
        .Field("rootPath", &LocalizationSetting::rootPath)
        .Field("withHeader", &LocalizationSetting::withHeader)
        .Field("splits", &LocalizationSetting::splits);

std::shared_ptr<LocalizationSetting> LocalizationSetting::Get() {
    return Settings::ProjectSettings::Get<LocalizationSetting>();
}

}  // namespace Qor::Localization
