#include <gtest/gtest.h>

#include <set>

#include "core/Runtime/Utils/AndroidDeviceInfo.h"
#include "core/Runtime/Utils/AndroidDeviceStorage.h"
#include "host/base/Text.h"
#include "host/scene/SceneManager.h"
#include "host/testing/HostFixture.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using Platform::Android::StandIns;
using Platform::Android::StandInSettings;

class DeviceStorageTest : public Host::Testing::HostFixture {};

TEST_F(DeviceStorageTest, TheListsAreFilledOnceTheFirstSceneHasLoaded) {
    int notch = -1;
    EXPECT_FALSE(AndroidDeviceStorage::IsInBlackList("samsung SM-G973F", notch));

    Host::SceneManager::Register("First", [](Host::Scene&) {});
    Host::SceneManager::LoadScene("First");

    ASSERT_EQ(AndroidDeviceStorage::NotchDeviceID_array.size(), 143u);
    std::set<std::string> distinct;
    for (const auto& model : AndroidDeviceStorage::NotchDeviceID_array) {
        distinct.insert(Host::TextUtil::ToUpperInvariant(model));
        notch = -1;
        EXPECT_TRUE(AndroidDeviceStorage::IsInBlackList(model, notch)) << model;
        EXPECT_EQ(notch, 0);
    }
    EXPECT_EQ(distinct.size(), 143u);
    EXPECT_TRUE(AndroidDeviceStorage::IsInBlackList("SAMSUNG SM-G973F", notch));
    EXPECT_TRUE(AndroidDeviceStorage::IsInBlackList("xiaomi mi 8 pro", notch));

    // A model that is not listed is in none of the lists.
    notch = -1;
    Host::Vector2 offset(1.0f, 1.0f);
    EXPECT_FALSE(AndroidDeviceStorage::IsInBlackList("Nokia 3310", notch));
    EXPECT_EQ(notch, 0);
    EXPECT_FALSE(AndroidDeviceStorage::IsInWhiteList("Nokia 3310"));
    EXPECT_FALSE(AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList("Nokia 3310", offset));
    EXPECT_EQ(offset, Host::Vector2(0.0f, 0.0f));
    EXPECT_FALSE(AndroidDeviceStorage::IsInWhiteList("samsung SM-G973F"));

    EXPECT_TRUE(AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList("huawei mrx-w29", offset));
    EXPECT_EQ(offset, Host::Vector2(-40.0f, 0.0f));
    EXPECT_FLOAT_EQ(AndroidDeviceStorage::GuessNotchScreenAspectRatio(), 2.05f);
}

// The values are read once, at the first question, and kept.
TEST_F(DeviceStorageTest, AndroidDeviceInfoReadsTheRealSizeOnApiLevel27) {
    Platform::Android::StandInScope android;
    StandIns::Configure([](StandInSettings& s) {
        s.sdkInt = 27;
        s.displayWidth = 1440;
        s.displayHeight = 3120;
    });
    EXPECT_EQ(AndroidDeviceInfo::SDK_INT(), 27);
    StandIns::Configure([](StandInSettings& s) { s.sdkInt = 30; });
    EXPECT_EQ(AndroidDeviceInfo::SDK_INT(), 27);
    EXPECT_EQ(AndroidDeviceInfo::RealScreenX(), 1440);
    EXPECT_EQ(AndroidDeviceInfo::RealScreenY(), 3120);
}

}  // namespace
