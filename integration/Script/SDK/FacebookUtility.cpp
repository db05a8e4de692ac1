#include "integration/Script/SDK/FacebookUtility.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/device/PlatformKind.h"
#include "platform/sdk/Facebook.h"

namespace SDK {

void FacebookUtility::InitFacebook(std::function<void()> onInitComplete) {
    int index = 0;
    if (Host::Platform::IsAndroid()) index = Qor::Android::AndroidUtility::GetIntFromMetaData("facebookAppIndex");
    if (index > 0) SelectAppIndex(index);
    if (!Platform::Facebook::FB::IsInitialized())
        Platform::Facebook::FB::Init(std::move(onInitComplete));
    else if (onInitComplete)
        onInitComplete();
}

void FacebookUtility::SelectAppIndex(int index) {
    const int count = static_cast<int>(Platform::Facebook::FacebookSettings::AppIds().size());
    if (index >= 0 && index < count) {
        if (Qor::D* d = Qor::D::I())
            Qor::DExtensions::Log(*d, "Set facebook app index: " + std::to_string(index), "InitFacebook");
        Platform::Facebook::FacebookSettings::SetSelectedAppIndex(index);
        return;
    }
    Qor::D::Error("Invalid facebook app index: {0}, it should be [0, {1}), now use the default value: {2}", index, count,
                  Platform::Facebook::FacebookSettings::SelectedAppIndex());
}

}  // namespace SDK
