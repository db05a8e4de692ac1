#include <gtest/gtest.h>

#include "host/anim/AnimationCurve.h"
#include "host/assets/Resources.h"
#include "host/testing/ContentFixture.h"

namespace {

using Host::AnimationCurve;
using Host::Keyframe;

struct Track : Host::DataAsset {
    AnimationCurve route;
};
const Host::TypeRegistration kTrack =
    Host::RegisterType<Track>("AnimTest.Track").Base<Host::DataAsset>().Field("route", &Track::route);

TEST(AnimationCurveTest, HermiteSegmentsHoldTheEndValuesOutside) {
    // Slope 1 at both ends of a 0 -> 1 segment is a straight line; flat tangents give smoothstep.
    const AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Keys given out of order are put in time order; a steep out-tangent overshoots.
    const AnimationCurve bump({{2, 0, 0, 0}, {0, 0, 0, 4}});
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    } cases[] = {
        {&line, 0.25f, 0.25f},
        {&line, 0.5f, 0.5f},
        {&line, -3, 0},
        {&line, 9, 1},
        {&ease, 0.5f, 0.5f},
        {&ease, 0.25f, 0.15625f},
        {&ease, 0.75f, 0.84375f},
        {&ease, 2, 1},
        {&bump, 1, 1},
        {&bump, 0, 0},
        {&bump, 3, 0},
        {&step, 0.99f, 1},
        {&step, 1, 5},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "t=" << c.time;
    EXPECT_EQ(bump.keys().front().time, 0.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(AnimationCurveTest, KeysAddInOrderAndCopiesAreIndependent) {
    AnimationCurve a = AnimationCurve::EaseInOut(0, 10, 2, 20);
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(a.AddKey(1, 30), 1);
    EXPECT_EQ(a.AddKey(1, 40), -1);  // a key already sits there
    EXPECT_EQ(a.length(), 3);
    EXPECT_FLOAT_EQ(a.Evaluate(1), 30);
    AnimationCurve b = a;
    b.AddKey(3, 0);
    EXPECT_EQ(a.length(), 3);
    EXPECT_FLOAT_EQ(a.Evaluate(3), 20);  // the last value holds after the last key
    EXPECT_FLOAT_EQ(b.Evaluate(3), 0);
    // Equal start and end times: one key, its value everywhere.
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 7, 1, 9).length(), 1);
}

}  // namespace

namespace {

using CurveAssetTest = Host::Testing::ContentFixture;

TEST_F(CurveAssetTest, DataAssetsHoldCurvesAsTheirKeys) {
    WriteContent("Resources/Track.json", R"({"asset": "AnimTest.Track", "fields": {"route": {"keys": [
        {"time": 1, "value": 1}, {"time": 0, "value": 0, "outTangent": 1}]}}})");
    auto track = Host::Resources::Load<Track>("Track");
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->route.length(), 2);
    EXPECT_EQ(track->route.keys()[0].time, 0.0f);  // put in time order as it loads
    EXPECT_FLOAT_EQ(track->route.keys()[0].outTangent, 1.0f);
    EXPECT_NEAR(track->route.Evaluate(0.5f), 0.5f + 0.125f, 1e-6f);
}

}  // namespace
