// Android 8 phones: the API level and the display's real size are read once per process, so these
// rows run in an executable of their own, on API level 26 with a real width of 2160 pixels. The raw
// screen width is the screen's width when the quality settings are first used on a host; each row
// starts a host, takes its raw width and then sets the screen it is about.
#include <gtest/gtest.h>

#include "core/Runtime/UI/UISafeArea.h"
#include "core/Runtime/Utils/AndroidDeviceInfo.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "host/device/PlatformKind.h"
#include "host/render/Screen.h"
#include "host/scene/SceneManager.h"
#include "host/testing/HostFixture.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using Host::Rect;
using Host::Screen;
using Host::ScreenOrientation;
using Qor::UISafeArea;

class UISafeAreaAndroid8Test : public Host::Testing::HostFixture {
protected:
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};

    void SetUp() override {
        Platform::Android::StandIns::Configure([](Platform::Android::StandInSettings& s) {
            s.sdkInt = 26;
            s.displayWidth = 2160;
            s.displayHeight = 1080;
        });
        HostFixture::SetUp();
    }
    // A new host whose first scene has loaded (the device lists are filled then).
    void StartHost() {
        RestartHost();
        Host::SceneManager::Register("First", [](Host::Scene&) {});
        Host::SceneManager::LoadScene("First");
    }
    void TearDown() override {
        UISafeArea::_deviceModel.clear();
        UISafeArea::StatusBarHeight = 0;
        HostFixture::TearDown();
    }
};

constexpr const char* kNotchModel = "samsung SM-G973F";  // on the notch list, with no size of its own
constexpr const char* kPlainModel = "StandIn Phone";     // on neither list

TEST_F(UISafeAreaAndroid8Test, TheDeviceIsOnAndroid8WithItsRealWidth) {
    EXPECT_TRUE(UISafeArea::IsAndroid8());
    EXPECT_EQ(AndroidDeviceInfo::RealScreenX(), 2160);
}

TEST_F(UISafeAreaAndroid8Test, NotchesTheHostDoesNotReport) {
    struct Row {
        const char* name;
        int rawWidth;  // the screen's width when the quality settings are first used
        int width, height;
        ScreenOrientation orientation;
        Rect engine;
        const char* model;
        Rect expected;
    };
    // clang-format off
    const Row rows[] = {
        // A listed notch without a size of its own takes the status bar's height.
        {"notch list, landscape left", 2160, 2160, 1080, ScreenOrientation::LandscapeLeft, {0, 0, 2160, 1080},
         kNotchModel, {72, 0, 2088, 1080}},
        {"notch list, landscape right", 2160, 2160, 1080, ScreenOrientation::LandscapeRight, {0, 0, 2160, 1080},
         kNotchModel, {0, 0, 2088, 1080}},
        // An unlisted model is guessed by its aspect: 16:9 has no notch, 19.5:9 (above 2.05) has one.
        {"unlisted 16:9", 1920, 1920, 1080, ScreenOrientation::LandscapeLeft, {0, 0, 1920, 1080}, kPlainModel,
         {0, 0, 1920, 1080}},
        {"unlisted 19.5:9", 2340, 2340, 1080, ScreenOrientation::LandscapeLeft, {0, 0, 2340, 1080}, kPlainModel,
         {72, 0, 2268, 1080}},
        // A real display wider than the raw screen (a screen scaled down by the system) is all safe.
        {"real width beyond the raw width", 1920, 1920, 1080, ScreenOrientation::LandscapeLeft, {0, 0, 1920, 1080},
         kNotchModel, {0, 0, 1920, 1080}},
        // The inset is in raw pixels: a screen at half the raw width gets half of it.
        {"screen below the raw width", 2160, 1080, 540, ScreenOrientation::LandscapeLeft, {0, 0, 1080, 540},
         kNotchModel, {36, 0, 1044, 540}},
        // Uneven insets beyond the status bar are scaled from raw pixels to the screen's.
        {"uneven insets scaled by the raw width", 2400, 1200, 540, ScreenOrientation::LandscapeLeft,
         {100, 0, 1040, 540}, kPlainModel, {50, 0, 1150, 540}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartHost();
        Screen::SetResolution(row.rawWidth, row.height);
        ASSERT_EQ(Qor::GameQuality::RawScreenWidth(), row.rawWidth);
        Screen::SetResolution(row.width, row.height);
        Screen::SetOrientation(row.orientation);
        Screen::SetSafeArea(row.engine);
        UISafeArea::_deviceModel = row.model;
        UISafeArea::StatusBarHeight = 72;
        EXPECT_EQ(UISafeArea::GetSafeArea(), row.expected);
    }
}

}  // namespace
