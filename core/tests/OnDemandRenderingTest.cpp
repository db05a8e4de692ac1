/*
 * Steps a host in frames of 1/16 s and checks how on-demand rendering lowers and restores the
 * frame rate. The manager keeps a style, a time left and a strategy, and its Update, hooked into
 * each frame, moves them on; the tests mostly read the outcome as the render interval. Of the two
 * strategies, one changes that interval and the other the target frame rate. As 1/16 is exact in
 * binary, frame times add up to whole seconds without rounding, so limits can be tested to the
 * frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/OnDemandRending.h"
#include "core/Runtime/Utils/OnDemandRendingMgr.h"
#include "core/Runtime/Utils/OnDemandRendingTargetFrameRate.h"
#include "host/input/InputInjector.h"
#include "host/loop/PlayerLoop.h"
#include "host/loop/Time.h"
#include "host/render/RenderSettings.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"

namespace {

using Qor::EDemandRendingStyle;
using Qor::OnDemandRendingMgr;
using Style = Qor::EDemandRendingStyle;

// Frames of 1/16 s, whatever the target frame rate says.
class OnDemandRenderingTest : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.0625f> {
protected:
    void SetUp() override {
        Stepped::SetUp();
        // As a host that wants on-demand rendering does: the step every frame.
        engine().loop().AddHook(Host::LoopPhase::Update, Host::HookOrder::Registries,
                                [] { OnDemandRendingMgr::Update(); });
        Host::Time::SetTargetFrameRate(60);
    }
    // 1 renders every frame and 2 every second one, so at a target of 60 an interval of 2 means 30
    // rendered frames a second.
    static int Interval() { return Host::RenderSettings::RenderFrameInterval(); }
};

TEST_F(OnDemandRenderingTest, InitStartsCheckingInputAtTheReducedRate) {
    OnDemandRendingMgr::Init();
    ASSERT_NE(dynamic_cast<Qor::OnDemandRending*>(OnDemandRendingMgr::Strategy()), nullptr);
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::CheckInput);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 1.0f);
    EXPECT_EQ(Interval(), 2);
    // 2.5 s without input is longer than the 1 s left, and the reduced rate still holds.
    Step(40);
    EXPECT_EQ(Interval(), 2);
}

TEST_F(OnDemandRenderingTest, WhileExclusiveCloseChangesNothing) {
    OnDemandRendingMgr::Init();
    OnDemandRendingMgr::EnableExclusive("cutscene");
    EXPECT_TRUE(OnDemandRendingMgr::IsExclusive());
    EXPECT_EQ(OnDemandRendingMgr::ExclusiveName(), "cutscene");
    // Ignored while a name holds exclusivity, so Close is called again below once that has ended.
    OnDemandRendingMgr::Close();
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::CheckInput);
    EXPECT_EQ(Interval(), 2);

    OnDemandRendingMgr::DisableExclusive();
    EXPECT_EQ(OnDemandRendingMgr::ExclusiveName(), "");
    OnDemandRendingMgr::Close();
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::None);
    EXPECT_EQ(Interval(), 1);
    Step(10);
    EXPECT_EQ(Interval(), 1);
}

TEST_F(OnDemandRenderingTest, TimeLeftKeepsTheReducedRateForItsTimeThenChecksInput) {
    OnDemandRendingMgr::Init();
    OnDemandRendingMgr::Execute(Style::TimeLeft, 5.0f);
    EXPECT_EQ(Interval(), 2);
    Step(79);  // 4.9375 s
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::TimeLeft);
    EXPECT_EQ(Interval(), 2);
    Step();  // 5 s
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::CheckInput);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 1.0f);
    EXPECT_EQ(Interval(), 2);
}

TEST_F(OnDemandRenderingTest, InputRestoresTheFullRateUntilTwoQuietSeconds) {
    struct Case {
        const char* name;
        std::function<void()> press, release;
        // Frames after the release frame until 2 quiet seconds: an ending touch is still on the
        // screen in its last frame, a released button is not.
        int quietFrames;
    };
    const Case cases[] = {
        {"touch",
         [] {
             Host::InputInjector::BeginTouch(1, {20, 30});
         },
         [] { Host::InputInjector::EndTouch(1); }, 32},
        {"mouse", [] { Host::InputInjector::PressMouseButton(0); }, [] { Host::InputInjector::ReleaseMouseButton(0); },
         31},
    };
    OnDemandRendingMgr::Init();
    for (const Case& c : cases) {
        // Each case relies on the one before it having returned to the reduced rate.
        ASSERT_EQ(Interval(), 2) << c.name;
        c.press();
        Step();
        EXPECT_EQ(Interval(), 1) << c.name;
        EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), OnDemandRendingMgr::DEFAULT_ON_DEMAND_RENDING_TIME) << c.name;
        // Longer than the two quiet seconds, so a held input has to count in each frame and not
        // just when it starts.
        Step(48);  // held for 3 s
        EXPECT_EQ(Interval(), 1) << c.name;
        c.release();
        Step();
        // Two seconds are 32 frames. The mouse's release frame is already quiet, so 1 + 30 frames
        // keep the full rate and the next makes 32. The touch's release frame still counts as
        // input, so 31 quiet frames pass after it and the 32nd lowers the rate.
        Step(c.quietFrames - 1);
        EXPECT_EQ(Interval(), 1) << c.name;
        Step();
        EXPECT_EQ(Interval(), 2) << c.name;
        EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::CheckInput) << c.name;
    }
}

TEST_F(OnDemandRenderingTest, AtThirtyFramesCheckingInputChangesNothing) {
    // 30 / 30 gives an interval of 1, so there is nothing to lower, and the time left stays at 1 s
    // through 6.25 s.
    Host::Time::SetTargetFrameRate(30);
    OnDemandRendingMgr::Init();
    EXPECT_EQ(Interval(), 1);
    Step(100);
    EXPECT_EQ(Interval(), 1);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 1.0f);
}

TEST_F(OnDemandRenderingTest, AQualityChangeGoesBackToTheDefaultStyle) {
    // Starts from another level, so that setting HighQuality below is a change.
    Qor::GameQuality::SetQuality(Qor::GameQuality::RenderQuality::VeryHighQuality, false);
    OnDemandRendingMgr::Init();
    // A time of 0 does not end this style, as the ten frames show.
    OnDemandRendingMgr::Execute(Style::Always, 0.0f);
    Step(10);
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::Always);
    Qor::GameQuality::SetQuality(Qor::GameQuality::RenderQuality::HighQuality, false);
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::CheckInput);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 1.0f);

    // No longer followed after DeInit; a second Init follows each change once.
    OnDemandRendingMgr::Execute(Style::Always, 0.0f);
    OnDemandRendingMgr::DeInit();
    Qor::GameQuality::SetQuality(Qor::GameQuality::RenderQuality::MediumQuality, false);
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::Always);
    OnDemandRendingMgr::Init();
    // A repeated Init must not subscribe again, or each quality change would be handled twice.
    OnDemandRendingMgr::Init();
    EXPECT_EQ(Qor::GameQuality::QualityChanged().Count(), 1u);
}

TEST_F(OnDemandRenderingTest, TheOptimizedIntervalIsTheTargetRateOverThirty) {
    // Exact halves go to the even number: 45 / 30 = 1.5 and 75 / 30 = 2.5 both give 2. The result
    // does not fall below 1, even for -1.
    const std::pair<int, int> cases[] = {{60, 2}, {45, 2}, {75, 2}, {90, 3}, {30, 1}, {-1, 1}, {20, 1}, {120, 4}};
    Qor::OnDemandRending byInterval;
    for (const auto& [rate, interval] : cases) {
        Host::Time::SetTargetFrameRate(rate);
        EXPECT_EQ(byInterval.CalculateOptimizedFrame(), interval) << rate;
    }
    // This strategy answers with a frame rate and not an interval, so the two results are not
    // interchangeable.
    EXPECT_EQ(Qor::OnDemandRendingTargetFrameRate().CalculateOptimizedFrame(), 30);
}

TEST_F(OnDemandRenderingTest, TheFrameRateStrategyLowersTheTargetRate) {
    Qor::GameQuality::SetTargetFrameRate(60, false);
    Qor::OnDemandRendingTargetFrameRate byRate;
    byRate.Execute(Style::CheckInput, 1.0f);
    EXPECT_EQ(Host::Time::TargetFrameRate(), 30);
    byRate.Execute(Style::None, 1.0f);
    EXPECT_EQ(Host::Time::TargetFrameRate(), 60);
    // A rate set by hand lasts until SetRenderInterval works it out again from the style, here
    // None, which gives the full 60. The render interval stays at 1 throughout.
    byRate.SetFrameParam(45);
    EXPECT_EQ(byRate.NowFrameParam(), 45);
    byRate.SetRenderInterval();
    EXPECT_EQ(byRate.NowFrameParam(), 60);
    EXPECT_EQ(Interval(), 1);
}

TEST_F(OnDemandRenderingTest, BeforeInitOnlyTheStyleIsRecordedAndAStartLeavesNothingBehind) {
    OnDemandRendingMgr::Execute(Style::TimeLeft, 3.0f);
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::TimeLeft);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 3.0f);
    OnDemandRendingMgr::SetRenderInterval();
    // No strategy exists yet, so the hooked Update neither counts the 3 s down nor lowers the
    // rate.
    Step(10);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 3.0f);
    EXPECT_EQ(Interval(), 1);

    OnDemandRendingMgr::Init();
    OnDemandRendingMgr::EnableExclusive("menu");
    // The restart alone has to drop strategy, exclusivity and style: neither DisableExclusive nor
    // DeInit was called.
    RestartHost();
    EXPECT_EQ(OnDemandRendingMgr::Strategy(), nullptr);
    EXPECT_FALSE(OnDemandRendingMgr::IsExclusive());
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Style::None);
}

}  // namespace
