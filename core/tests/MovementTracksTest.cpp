/*
 * Checks the maths that moves an object along a track, and the loading of tracks by name. A track
 * eases from start to end and adds a curve per axis, whose keys can be jittered by random offsets;
 * Bezier points are computed separately. Random draws are seeded and checked by bounds, not exact
 * values. The loading test writes its assets, packs them and sets up a manifest before TrackMgr
 * reads the list.
 */
#include <gtest/gtest.h>

#include "core/Runtime/Utils/Bezier.h"
#include "core/Runtime/Utils/TrackDirectionType.h"
#include "core/Runtime/Utils/TrackInfo.h"
#include "core/Runtime/Utils/TrackMgr.h"
#include "host/effects/Random.h"
#include "resources/tests/HandleFixture.h"

namespace {

using Host::Vector3;

// Compares by component with a small tolerance, since easing and curve evaluation round.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class MovementTracksTest : public Qor::ResourceManagement::Testing::HandleFixture {};

TEST_F(MovementTracksTest, EvaluateClampsTimeAndFollowsTheEasedLine) {
    TrackInfo track;
    // The curve starts and ends at 0, so it lifts the middle of the path but leaves both end
    // points alone.
    track.YMoveCurve = Host::AnimationCurve({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}});
    const Vector3 start{1, 0, -2}, end{5, 4, 6};
    ExpectNear(track.Evaluate(-1.0f, start, end), track.Evaluate(0.0f, start, end));
    ExpectNear(track.Evaluate(2.0f, start, end), track.Evaluate(1.0f, start, end));
    ExpectNear(track.Evaluate(0.0f, start, end), start);
    ExpectNear(track.Evaluate(1.0f, start, end), end);
    // Half way the ease in and out is half way; the arc adds its peak on y.
    ExpectNear(track.Evaluate(0.5f, start, end), Vector3{3, 4, 2});
    // Without end points only the curves contribute, which leaves the bare arc.
    ExpectNear(track.Evaluate(0.5f), Vector3{0, 2, 0});
    // Takes the expected progress from the same ease curve. It lags behind linear time at a
    // quarter, and x runs from 1 to 5, hence 1 + 4 * r.
    const float r = Host::AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f);
    EXPECT_LT(r, 0.25f);
    EXPECT_NEAR(track.Evaluate(0.25f, start, end).x, 1 + 4 * r, 1e-5f);
}

TEST_F(MovementTracksTest, JitterPadsTheOffsetListWithZerosAndMovesOnlyListedKeys) {
    const Host::AnimationCurve curve({{0, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1, 4}});
    // Two offsets for five keys: the list is padded in place with zeros, so it is changed by the
    // call, and keys 2 to 4 cannot move.
    std::vector<float> offsets{0.5f, 1.0f};
    Host::Random::InitState(7);
    bool moved = false;
    for (int draw = 0; draw < 20; ++draw) {
        const Host::AnimationCurve jittered = TrackInfo::AddRandomOffsetToKeyFrame(curve, offsets);
        ASSERT_EQ(jittered.length(), 5);
        for (int i = 0; i < 5; ++i) {
            const float delta = jittered.keys()[i].value - curve.keys()[i].value;
            // An offset is a bound to either side: key 0 may move by up to 0.5 and key 1 by up to
            // 1.
            EXPECT_LE(std::abs(delta), i < 2 ? offsets[i] : 0.0f) << "key " << i;
            moved = moved || delta != 0.0f;
        }
    }
    // One draw might be zero by chance, so some movement is required only over all the draws
    // together.
    EXPECT_TRUE(moved);
    EXPECT_EQ(offsets, (std::vector<float>{0.5f, 1.0f, 0, 0, 0}));

    // An empty list means no jitter at all: it is not padded and the keys keep their values.
    std::vector<float> none;
    EXPECT_EQ(TrackInfo::AddRandomOffsetToKeyFrame(curve, none).keys()[1].value, 1.0f);
    EXPECT_TRUE(none.empty());
}

TEST_F(MovementTracksTest, RandomEvaluationUsesTheJitteredCurveOfFlaggedAxesOnly) {
    TrackInfo track;
    // Both axes have offsets but only x is flagged, so y must stay exactly 0. With start and end
    // at the origin, any x at time 1 comes from the jitter alone.
    track.frameRandomOffsetX = {3.0f, 3.0f};
    track.frameRandomOffsetY = {3.0f, 3.0f};
    track.randomOffsetX = true;
    Host::Random::InitState(11);
    bool xMoved = false;
    for (int i = 0; i < 10; ++i) {
        const Vector3 p = track.Evaluate(1.0f, Vector3{}, Vector3{}, true);
        xMoved = xMoved || p.x != 0.0f;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::abs(p.x), 3.0f);
    }
    EXPECT_TRUE(xMoved);
    ExpectNear(track.Evaluate(1.0f, Vector3{}, Vector3{}, false), Vector3{});

    // A copy takes over the curves but not the random flag or the offset lists, so it starts
    // without jitter.
    TrackInfo copy(track);
    EXPECT_FALSE(copy.randomOffsetX);
    EXPECT_TRUE(copy.frameRandomOffsetX.empty());
    EXPECT_EQ(copy.XMoveCurve.keys().size(), track.XMoveCurve.keys().size());
}

TEST_F(MovementTracksTest, BezierPointsAtEndsAndMiddle) {
    const Vector3 a{0, 0, 0}, b{1, 2, 0}, c{2, 2, 0}, d{3, 0, 0};
    ExpectNear(Bezier::BezierCurve(a, d, 0.5f), Vector3{1.5f, 0, 0});
    // The two-point form does not clamp its parameter: 2 runs past the end point to x = 6.
    ExpectNear(Bezier::BezierCurve(a, d, 2.0f), Vector3{6, 0, 0});
    // Weights 0.25, 0.5 and 0.25 give x = 0.5 + 0.5 and y = 1 + 0.5.
    ExpectNear(Bezier::BezierCurve(a, b, c, 0.5f), Vector3{1, 1.5f, 0});
    ExpectNear(Bezier::BezierCurve(a, b, c, d, 0.0f), a);
    ExpectNear(Bezier::BezierCurve(a, b, c, d, 1.0f), d);
    // Weights 1, 3, 3 and 1 over 8 give x = (3 + 6 + 3) / 8 and y = (6 + 6) / 8, both 1.5.
    ExpectNear(Bezier::BezierCurve(a, b, c, d, 0.5f), Vector3{1.5f, 1.5f, 0});
}

TEST_F(MovementTracksTest, LaterTrackOfTheSameNameWinsAndMissingOnesAreSkipped) {
    auto trackJson = [](float time) {
        return R"({"asset": "TrackInfo", "fields": {"TrackTime": )" + std::to_string(time) + "}}";
    };
    WriteContent("Resources/TracksA/Arc.json", trackJson(2.0f));
    WriteContent("Resources/TracksB/Arc.json", trackJson(3.0f));
    WriteContent("Resources/TracksA/Lob.json", trackJson(4.0f));
    // Tracks are looked up by the last part of their path, so both Arc entries share one key and
    // the later, with time 3, replaces the earlier. The Missing entry has no asset behind it and
    // must not stop the Lob entry after it from loading.
    WriteContent("Resources/TrackList.json",
                 R"({"asset": "Qor.TrackAssetList", "fields": {"directory": "Tracks",
                     "assets": ["TracksA/Arc", "TracksA/Missing", "TracksB/Arc", "TracksA/Lob"]}})");
    PackBundles("bundle tracks\nResources\n");
    UseManifest({{"tracks"}},
                {{"Resources/TrackList.json", "tracks"},
                 {"Resources/TracksA/Arc.json", "tracks"},
                 {"Resources/TracksB/Arc.json", "tracks"},
                 {"Resources/TracksA/Lob.json", "tracks"}},
                Addresses({{"TrackList", "Resources/TrackList.json"},
                           {"TracksA/Arc", "Resources/TracksA/Arc.json"},
                           {"TracksB/Arc", "Resources/TracksB/Arc.json"},
                           {"TracksA/Lob", "Resources/TracksA/Lob.json"}}));

    Qor::TrackMgr::Init("TrackList");
    ASSERT_NE(Qor::TrackMgr::GetTrack("Arc"), nullptr);
    EXPECT_EQ(Qor::TrackMgr::GetTrack("Arc")->TrackTime, 3.0f);
    EXPECT_EQ(Qor::TrackMgr::GetTrack("Lob")->TrackTime, 4.0f);
    EXPECT_EQ(Qor::TrackMgr::GetTrack("Missing"), nullptr);
    // A loaded track has its jittered copies built.
    EXPECT_EQ(Qor::TrackMgr::GetTrack("Lob")->xMoveCurveWithOffset.length(), 2);

    // DeInit empties the lookup, so the next Init shows what an unknown list does by itself: it
    // leaves no tracks and later lookups give null.
    Qor::TrackMgr::DeInit();
    EXPECT_EQ(Qor::TrackMgr::GetTrack("Arc"), nullptr);
    Qor::TrackMgr::Init("NoSuchList");
    EXPECT_EQ(Qor::TrackMgr::GetTrack("Arc"), nullptr);
}

}  // namespace
