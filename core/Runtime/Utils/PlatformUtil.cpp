#include "core/Runtime/Utils/PlatformUtil.h"

#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/device/PlatformKind.h"
#include "host/device/SystemInfo.h"
#include "platform/android/JavaObject.h"

namespace Qor {

using Platform::Android::JavaObject;

namespace {

constexpr const char* kPcFeature = "com.google.android.play.feature.HPE_EXPERIENCE";
constexpr const char* kArcFeature = "org.chromium.arc";

// Asks the current activity's package manager for each feature in turn; the first one present
// answers true. Handles are released before a failure propagates.
template <typename... Features>
bool HasAnySystemFeature(Features... features) {
    JavaObject activity = Android::AndroidUtility::GetCurrentActivity();
    JavaObject packageManager;
    try {
        packageManager = activity.Call<JavaObject>("getPackageManager");
        bool found = (... || packageManager.Call<bool>("hasSystemFeature", std::string(features)));
        packageManager.Dispose();
        activity.Dispose();
        return found;
    } catch (...) {
        packageManager.Dispose();
        activity.Dispose();
        throw;
    }
}

}  // namespace

bool PlatformUtil::IsVaruveVO() {
    if (!Host::Platform::IsAndroid()) return false;
    if (!m_IsVaruveVO) m_IsVaruveVO = HasAnySystemFeature(kPcFeature, kArcFeature);
    return *m_IsVaruveVO;
}

bool PlatformUtil::IsVaruveVOSimulator() {
    if (!Host::Platform::IsAndroid()) return false;
    if (!m_IsVaruveVOSimulator) m_IsVaruveVOSimulator = HasAnySystemFeature(kPcFeature);
    return *m_IsVaruveVOSimulator;
}

float PlatformUtil::GetTotalMemorySize() { return static_cast<float>(Host::SystemInfo::TotalMemory()); }

void PlatformUtil::ResetCaches() {
    m_CpuInfoHardware.clear();
    m_IsVaruveVO.reset();
    m_IsVaruveVOSimulator.reset();
}

}  // namespace Qor
