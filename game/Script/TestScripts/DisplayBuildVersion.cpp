#include "game/Script/TestScripts/DisplayBuildVersion.h"

#include "common/Runtime/Debug/D.h"
#include "host/device/AppInfo.h"

const Host::TypeRegistration DisplayBuildVersion::reflection_ =
    Host::RegisterType<DisplayBuildVersion>("DisplayBuildVersion")
        .Base<Host::Behaviour>()
        .Field("versionText", &DisplayBuildVersion::versionText);

void DisplayBuildVersion::Start() {
    if (!Host::IsAlive(versionText)) {
        Qor::D::Error("Version Text not assigned. Please assign a Text object in the inspector.");
        return;
    }
    versionText->SetText("Build: " + Host::AppInfo::Version());
}
