/*
 * Tests settings that are reached through static functions: quality, shader globals, screen, frame
 * rate and baked lighting. Values are set, read back and, for many of them, shown to return to
 * their defaults after RestartHost. Out-of-range input is clamped or ignored, and the tests pin
 * down which. The display test resets Screen before each case, because a case's result depends on
 * the size, orientation and safe area that came before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "host/loop/Time.h"
#include "host/render/LightmapSettings.h"
#include "host/render/RenderSettings.h"
#include "host/render/Screen.h"
#include "host/render/ShaderProperties.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class RenderSettingsTest : public Testing::HostFixture {};

TEST_F(RenderSettingsTest, ValuesReadBackAndStartOverWithEachHost) {
    EXPECT_EQ(RenderSettings::QualityNames().size(), 4u);
    // The highest of the four levels, 0 to 3, is the default.
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 3);
    EXPECT_EQ(RenderSettings::GlobalMaximumLOD(), INT_MAX);

    RenderSettings::SetQualityLevel(1, false);
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 1);
    // The flag records the second argument of the last call; left out, it counts as true, as the
    // next call shows.
    EXPECT_FALSE(RenderSettings::LastApplyExpensiveChanges());
    // Levels are clamped to the list: 9 becomes 3, and -2 below becomes 0.
    RenderSettings::SetQualityLevel(9);
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 3);
    EXPECT_TRUE(RenderSettings::LastApplyExpensiveChanges());
    RenderSettings::SetQualityLevel(-2);
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 0);

    RenderSettings::SetGlobalMaximumLOD(300);
    // A name keeps its id, so a value set by id can be read by name.
    const int quality = ShaderProperties::PropertyToID("_Quality");
    EXPECT_EQ(ShaderProperties::PropertyToID("_Quality"), quality);
    RenderSettings::SetGlobalFloat(quality, 2.0f);
    EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat("_Quality"), 2.0f);
    // A global that was never set reads as 0.
    EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat("_Unset"), 0.0f);
    // The interval is at least 1, so 0 is raised to it.
    RenderSettings::SetRenderFrameInterval(0);
    EXPECT_EQ(RenderSettings::RenderFrameInterval(), 1);
    RenderSettings::SetRenderFrameInterval(2);
    Screen::SetResolution(1280, 720, true);
    Time::SetTargetFrameRate(30);

    EXPECT_EQ(RenderSettings::GlobalMaximumLOD(), 300);
    EXPECT_EQ(RenderSettings::RenderFrameInterval(), 2);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Time::TargetFrameRate(), 30);

    RestartHost();
    // The level was 0 just before the restart, so 3 here is the default restored.
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 3);
    EXPECT_EQ(RenderSettings::GlobalMaximumLOD(), INT_MAX);
    // The id taken before the restart can still be used, but its value is gone.
    EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat(quality), 0.0f);
    EXPECT_EQ(RenderSettings::RenderFrameInterval(), 1);
    EXPECT_EQ(Screen::width(), 1920);
}

TEST_F(RenderSettingsTest, ANewDisplaySizeTurnsTheScreenAndItsSafeAreaAsAPhoneDoes) {
    // From 1920 x 1080 in the orientation and with the safe area given, to the new size.
    using O = ScreenOrientation;
    struct Case {
        O from;
        // No value means that the whole screen is safe.
        std::optional<Rect> safe;
        int width, height;
        // A change of shape picks the orientation: taller than wide gives Portrait, wider than
        // tall gives LandscapeLeft. If the shape already fits, the orientation stays, upside down
        // included.
        O to;
        // Insets carry over in pixels, unscaled. From (100, 50, 1720, 1030) they are 100 left, 50
        // bottom, 100 right and 0 top; at 1280 x 720 that leaves 1280 - 200 = 1080 by 720 - 50 =
        // 670.
        Rect area;
    } cases[] = {
        {O::LandscapeLeft, std::nullopt, 720, 1280, O::Portrait, {0, 0, 720, 1280}},
        {O::LandscapeLeft, std::nullopt, 1280, 720, O::LandscapeLeft, {0, 0, 1280, 720}},
        // A notch on the device's top: on the left in landscape left, on the right in landscape
        // right, on the top in portrait (the top inset is measured from the height).
        {O::LandscapeLeft, Rect(100, 0, 1820, 1080), 1080, 1920, O::Portrait, {0, 0, 1080, 1820}},
        {O::LandscapeRight, Rect(0, 0, 1820, 1080), 1080, 1920, O::Portrait, {0, 0, 1080, 1820}},
        {O::Portrait, Rect(0, 0, 1920, 980), 1280, 720, O::LandscapeLeft, {100, 0, 1180, 720}},
        {O::PortraitUpsideDown, Rect(0, 0, 1920, 980), 720, 1280, O::PortraitUpsideDown, {0, 0, 720, 1180}},
        // The same shape keeps the insets on their sides; a square keeps the orientation.
        {O::LandscapeLeft, Rect(100, 50, 1720, 1030), 1280, 720, O::LandscapeLeft, {100, 50, 1080, 670}},
        {O::LandscapeRight, Rect(0, 0, 1820, 1080), 800, 800, O::LandscapeRight, {0, 0, 700, 800}},
        // Insets larger than the new size leave one pixel.
        {O::LandscapeLeft, Rect(1000, 0, 920, 1080), 600, 300, O::LandscapeLeft, {599, 0, 1, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " from " << static_cast<int>(c.from));
        // Back to 1920 x 1080, from which the insets in the table are measured.
        Screen::Reset();
        Screen::SetOrientation(c.from);
        Screen::SetSafeArea(c.safe);
        // Has to come last: it turns the orientation and safe area set just before.
        Screen::SetDisplaySize(c.width, c.height);
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        EXPECT_EQ(Screen::orientation(), c.to);
        const Rect a = Screen::safeArea();
        // As vectors, all four numbers are compared at once and printed on a failure.
        EXPECT_EQ((std::vector<float>{a.x, a.y, a.width, a.height}),
                  (std::vector<float>{c.area.x, c.area.y, c.area.width, c.area.height}));
    }
    Screen::Reset();
    Screen::SetDisplaySize(0, 720);
    EXPECT_EQ(Screen::width(), 1920) << "a size without pixels is ignored";
}

TEST_F(RenderSettingsTest, FewerLevelsKeepTheLevelInside) {
    RenderSettings::SetQualityNames({"Low", "High"});
    // Level 3 no longer exists among two names, so it drops to the last one, 1.
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 1);
    RenderSettings::SetQualityNames({});
    // An empty list is ignored, which keeps at least one level to choose.
    EXPECT_EQ(RenderSettings::QualityNames().size(), 2u);
}

TEST_F(RenderSettingsTest, BakedLightingIsClearedAndStartsOverWithEachHost) {
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightProbes(), nullptr);
    LightmapSettings::SetLightmaps({LightmapData{}, LightmapData{}});
    LightmapSettings::SetLightProbes(std::make_shared<LightProbes>(LightProbes{{Vector3{1, 2, 3}}}));
    EXPECT_EQ(LightmapSettings::lightmaps().size(), 2u);
    // Stops the test on null, as the next line dereferences the pointer.
    ASSERT_NE(LightmapSettings::lightProbes(), nullptr);
    EXPECT_EQ(LightmapSettings::lightProbes()->positions.size(), 1u);
    RestartHost();
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightProbes(), nullptr);
    LightmapSettings::SetLightProbes(std::make_shared<LightProbes>());
    // An empty list and a null pointer are accepted and give the same state as a new host has.
    LightmapSettings::SetLightmaps({});
    LightmapSettings::SetLightProbes(nullptr);
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightProbes(), nullptr);
}

}  // namespace
