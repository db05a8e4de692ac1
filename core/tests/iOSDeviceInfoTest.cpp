#include <gtest/gtest.h>

#include "core/Runtime/Utils/iOSDeviceInfo.h"
#include "host/device/PlatformKind.h"
#include "host/testing/HostFixture.h"

namespace {

using Host::PlatformKind;

// UI code may branch on the answer at compile time.
static_assert(!iOSDeviceInfo::IOS_13_OR_NEWER());

class iOSDeviceInfoTest : public Host::Testing::HostFixture {};

// There is no iPhone side to ask, so not even an iPhone host makes it claim a newer system.
TEST_F(iOSDeviceInfoTest, AnswersAsAnOlderSystemOnEveryPlatform) {
    for (PlatformKind kind : {PlatformKind::LinuxDesktop, PlatformKind::Editor, PlatformKind::Android,
                              PlatformKind::IPhone, PlatformKind::WindowsPlayer}) {
        Host::Platform::SetKind(kind);
        EXPECT_FALSE(iOSDeviceInfo::IOS_13_OR_NEWER()) << Host::PlatformKindName(kind);
    }
}

}  // namespace
