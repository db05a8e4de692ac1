/*
 * Steps a test host in quarter-second frames and compares tweened values with figures worked out
 * by hand, covering eases, loops, sequences, delays, time scale, pausing and the ways a tween can
 * end. Tweens are made through Tweens and advanced only by stepping frames, so a value changes
 * between checks only when Quarters runs or a kill completes a tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/render/Material.h"
#include "host/testing/HostFixture.h"
#include "host/tween/Tweens.h"

namespace {

using namespace Host;

class TweenTest : public Testing::HostFixture {
protected:
    // Frames of a quarter second, so that tween times fall on whole frames.
    void Quarters(int n = 1) { Step(n, 0.25f); }
    // The closures hold the float by reference, so it must stay in scope for as long as frames are
    // stepped with the tween active.
    std::shared_ptr<ValueTween<float>> FloatTween(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
};

// Expected progress, as a fraction of the way from start to end, after a quarter, half and three
// quarters of the duration.
struct EaseCase {
    Ease ease;
    float at25, at50, at75;
};

TEST_F(TweenTest, EachEaseGivesItsValuesAtQuarterTimes) {
    // The sine and cosine of an eighth of a turn, which is what the sine eases reach at half time.
    // The other angles in the table are a quarter and three quarters of a right angle, in radians.
    const float s = std::sqrt(0.5f);
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InSine, 1.0f - std::cos(0.3926991f), 1.0f - s, 1.0f - std::cos(1.1780972f)},
        {Ease::OutSine, std::sin(0.3926991f), s, std::sin(1.1780972f)},
        {Ease::InOutSine, (1.0f - s) / 2.0f, 0.5f, (1.0f + s) / 2.0f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        // (t-1)^2 ((s+1)(t-1) + s) + 1 with s = 1.70158: it passes 1 before settling.
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641365f},
        {Ease::OutBounce, 0.47265625f, 0.765625f, 0.97265625f},
    };
    // Each case plays its tween to the end before the next begins, so none is left writing to a v
    // that has gone. With an end of 10, OutCubic at a quarter gives 10 x (1 - 0.75^3) = 5.78125,
    // and OutBack at half time reads about 10.877, beyond the end.
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        float v = 0.0f;
        bool done = false;
        auto t = FloatTween(v, 10.0f, 1.0f);
        t->SetEase(c.ease).OnComplete([&] { done = true; });
        Quarters();
        EXPECT_NEAR(v, 10.0f * c.at25, 1e-4f);
        Quarters();
        EXPECT_NEAR(v, 10.0f * c.at50, 1e-4f);
        Quarters();
        EXPECT_NEAR(v, 10.0f * c.at75, 1e-4f);
        // Completion belongs to the frame that reaches the full duration: not yet at 0.75, but in
        // the same step that writes the end value.
        EXPECT_FALSE(done);
        Quarters();
        EXPECT_FLOAT_EQ(v, 10.0f);
        EXPECT_TRUE(done);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    float endless = 0.0f, twice = 0.0f, restart = 0.0f;
    int completions = 0;
    auto e = FloatTween(endless, 1.0f, 1.0f);
    // A loop count of -1 never completes, so this tween is still playing after the last sample.
    e->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    FloatTween(twice, 1.0f, 1.0f).get()->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    FloatTween(restart, 1.0f, 1.0f).get()->SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);

    // Samples are half a second apart, from 0.5 to 3.5 seconds.
    const float expectedEndless[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f};
    // A frame that lands on the loop boundary shows the second run's start.
    const float expectedRestart[] = {0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
    // Two yo-yo runs finish at 2 seconds back on the start value, and the tween then leaves it at
    // 0. Two restarting runs finish at the same moment on the end value, 1.
    const float expectedTwice[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        Quarters(2);
        EXPECT_NEAR(endless, expectedEndless[i], 1e-5f);
        EXPECT_NEAR(twice, expectedTwice[i], 1e-5f);
        EXPECT_NEAR(restart, expectedRestart[i], 1e-5f);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(e->IsPlaying());
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
    float x = 0, y = 0, z = 0;
    std::vector<std::string> calls;
    auto seq = Tweens::NewSequence();
    // The timeline is x from 0 to 1, a gap to 1.5, the callback at 1.5, then y from 1.5 to 2.5
    // with z beside it from 1.5 to 2. InsertCallback takes an absolute time, so its call comes
    // first although it is added last. Once nested, the children are driven by the sequence and no
    // longer by the runner.
    seq->Append(FloatTween(x, 1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this())
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("after interval"); })
        .Append(FloatTween(y, 2.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this())
        .Join(FloatTween(z, 3.0f, 0.5f)->SetEase(Ease::Linear).shared_from_this())
        .InsertCallback(0.25f, [&] { calls.push_back("at 0.25"); });
    seq->OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->duration(), 2.5f);

    Quarters(2);  // 0.5
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"at 0.25"});
    Quarters(3);  // 1.25: in the interval
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_EQ(calls.size(), 1u);
    Quarters(2);  // 1.75: the joined pair runs together
    // A quarter second into the pair, y is a quarter of the way to 2 while z, with half the
    // duration, is half way to 3.
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(z, 1.5f);
    EXPECT_EQ(calls.back(), "after interval");
    Quarters(3);  // 2.5
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_FLOAT_EQ(z, 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"at 0.25", "after interval", "done"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, RestartingSequenceRewindsAndCallsAgain) {
    float x = 0;
    int calls = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(FloatTween(x, 4.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this()).AppendCallback([&] { ++calls; });
    seq->SetLoops(2, LoopType::Restart);
    // At 1.25 seconds x has been rewound and is a quarter of the way to 4 again, and the callback
    // has run once, at the end of the first run.
    Quarters(5);  // 0.25 into the second run
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(calls, 1);
    Quarters(3);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_EQ(calls, 2);

    // On a yo-yo the second run plays the timeline backwards.
    float y = 0;
    auto back = Tweens::NewSequence();
    back->Append(FloatTween(y, 4.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this());
    back->SetLoops(2, LoopType::Yoyo);
    // At 1.25 seconds the backward run has come down a quarter of the way from 4, which leaves 3.
    Quarters(5);
    EXPECT_FLOAT_EQ(y, 3.0f);
    Quarters(3);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FALSE(back->IsActive());
}

TEST_F(TweenTest, TweensEndWithTheirHost) {
    float v = 0;
    auto t = FloatTween(v, 1.0f, 1.0f);
    Quarters();
    // The handle kept here outlives the old runner, whose destructor kills its tweens. The new
    // host has none of them, so KillAll counts 0.
    RestartHost();
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST_F(TweenTest, DelaysAndTimeScale) {
    float scaled = 0, unscaled = 0;
    FloatTween(scaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f);
    FloatTween(unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f).SetUpdate(true);
    // Of these 0.75 seconds the delay takes 0.5, which leaves a quarter of the tween.
    Quarters(3);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    Time::SetTimeScale(0.0f);
    int fired = 0;
    // Ignores the time scale by default, so it fires while scaled time stands still.
    Tweens::DelayedCall(0.0f, [&] { ++fired; });
    Tweens::DelayedCall(
        0.5f, [&] { ++fired; }, false);
    Quarters(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    EXPECT_EQ(fired, 1);  // the scaled delayed call waits for time to run again
    Time::SetTimeScale(1.0f);
    // Two quarters of scaled time make up the 0.5 seconds that the second call waits for.
    Quarters(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(TweenTest, KillByTargetAndAll) {
    GameObject* a = Create("A");
    GameObject* b = Create("B");
    bool bDone = false;
    auto scaleA = Tweens::LocalScaleTo(*a->transform(), {2, 2, 2}, 1.0f);
    Tweens::PositionTo(*a->transform(), {4, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Tweens::LocalPositionTo(*b->transform(), {0, 8, 0}, 1.0f)->SetEase(Ease::Linear).OnComplete([&] { bDone = true; });
    Quarters();
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    // The count is of tweens, not objects: the scale and position tweens share one target.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a->transform()));
    EXPECT_FALSE(scaleA->IsActive());
    const Vector3 frozen = a->transform()->position();
    EXPECT_FLOAT_EQ(frozen.x, 1.0f);
    Quarters();
    EXPECT_EQ(a->transform()->position(), frozen);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 4.0f);

    // Killing with completion moves the value from 4 straight to its end, 8, and runs OnComplete.
    EXPECT_EQ(Tweens::Kill(b->transform(), true), 1);
    EXPECT_TRUE(bDone);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 8.0f);

    float v = 0;
    // These have no target, so only KillAll can reach them, and the runner keeps them though no
    // handle is held.
    FloatTween(v, 1.0f, 1.0f);
    FloatTween(v, 1.0f, 1.0f);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float v = 0;
    auto t = FloatTween(v, 1.0f, 1.0f);
    t->SetEase(Ease::Linear);
    Quarters();
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    Quarters(2);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t->Play();
    // The two paused quarters do not count: two quarters of play give 0.5.
    Quarters();
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensQuietly) {
    GameObject* g = Create("Doomed");
    bool completed = false;
    auto t = Tweens::LocalScaleTo(*g->transform(), {3, 3, 3}, 1.0f);
    t->OnComplete([&] { completed = true; });
    // The test keeps its own pointer, so the material's memory outlives its destruction and the
    // setter's weak pointer would still lock. It is the check on the target that stops the writes.
    auto material = std::make_shared<Material>("Unlit");
    auto flash = Tweens::ColorTo(material, Color::red(), 1.0f, "_FlashColor");
    flash->SetEase(Ease::Linear);
    Quarters(2);
    EXPECT_NEAR(material->GetColor("_FlashColor").r, 0.5f, 1e-5f);
    world().DestroyImmediate(g);
    world().DestroyImmediate(material.get());
    // Would carry both tweens past their one-second end if they were still running.
    Quarters(4);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(flash->IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(material->GetColor("_FlashColor").r, 0.5f, 1e-5f);
}

}  // namespace
