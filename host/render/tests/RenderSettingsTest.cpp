#include <gtest/gtest.h>

#include <climits>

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
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 3);
    EXPECT_EQ(RenderSettings::GlobalMaximumLOD(), INT_MAX);

    RenderSettings::SetQualityLevel(1, false);
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 1);
    EXPECT_FALSE(RenderSettings::LastApplyExpensiveChanges());
    RenderSettings::SetQualityLevel(9);
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 3);
    EXPECT_TRUE(RenderSettings::LastApplyExpensiveChanges());
    RenderSettings::SetQualityLevel(-2);
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 0);

    RenderSettings::SetGlobalMaximumLOD(300);
    const int quality = ShaderProperties::PropertyToID("_Quality");
    EXPECT_EQ(ShaderProperties::PropertyToID("_Quality"), quality);
    RenderSettings::SetGlobalFloat(quality, 2.0f);
    EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat("_Quality"), 2.0f);
    EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat("_Unset"), 0.0f);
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
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 3);
    EXPECT_EQ(RenderSettings::GlobalMaximumLOD(), INT_MAX);
    EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat(quality), 0.0f);
    EXPECT_EQ(RenderSettings::RenderFrameInterval(), 1);
    EXPECT_EQ(Screen::width(), 1920);
}

TEST_F(RenderSettingsTest, FewerLevelsKeepTheLevelInside) {
    RenderSettings::SetQualityNames({"Low", "High"});
    EXPECT_EQ(RenderSettings::GetQualityLevel(), 1);
    RenderSettings::SetQualityNames({});
    EXPECT_EQ(RenderSettings::QualityNames().size(), 2u);
}

TEST_F(RenderSettingsTest, BakedLightingIsClearedAndStartsOverWithEachHost) {
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightProbes(), nullptr);
    LightmapSettings::SetLightmaps({LightmapData{}, LightmapData{}});
    LightmapSettings::SetLightProbes(std::make_shared<LightProbes>(LightProbes{{Vector3{1, 2, 3}}}));
    EXPECT_EQ(LightmapSettings::lightmaps().size(), 2u);
    ASSERT_NE(LightmapSettings::lightProbes(), nullptr);
    EXPECT_EQ(LightmapSettings::lightProbes()->positions.size(), 1u);
    RestartHost();
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightProbes(), nullptr);
    LightmapSettings::SetLightProbes(std::make_shared<LightProbes>());
    LightmapSettings::SetLightmaps({});
    LightmapSettings::SetLightProbes(nullptr);
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightProbes(), nullptr);
}

}  // namespace
