#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/effects/ParticleSystem.h"
#include "host/effects/PerlinNoise.h"
#include "host/effects/PostProcessVolume.h"
#include "host/effects/Random.h"
#include "host/effects/SelfDestroyTimer.h"
#include "host/object/GameObject.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class EffectsTest : public Testing::HostFixture {};

TEST_F(EffectsTest, ParticlesPlayStopAndClearWithTheirChildren) {
    GameObject* root = Create("Burst");
    auto* ps = root->AddComponent<ParticleSystem>();
    GameObject* child = Create("Sparks");
    child->transform()->SetParent(root->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.5f);

    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    // Stopping the emission leaves particles to live out their lifetime.
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(sparks->isEmitting());
    Step(2, 0.25f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    EXPECT_TRUE(sparks->isPlaying());
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());

    // A non-looping system ends on its own: duration, then the particles' lifetime.
    ps->Play(false);
    EXPECT_FALSE(sparks->isPlaying());
    Step(4, 0.25f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    ps->Clear(false);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, SimulateRewindsAndPauses) {
    auto* ps = Create("Smoke")->AddComponent<ParticleSystem>();
    ps->SetDuration(2.0f);
    Step(3, 0.25f);
    ps->Simulate(0.0f, true, true);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    EXPECT_TRUE(ps->isPaused());
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    ps->Play();
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    ps->Simulate(0.5f, true, false);
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
}

TEST_F(EffectsTest, SelfDestroyTimerCountsOnlyWhileEnabled) {
    GameObject* g = Create("Effect");
    auto* timer = g->AddComponent<SelfDestroyTimer>();
    timer->SetLifeTime(1.0f);
    Ref<GameObject> ref(g);
    Step(2, 0.25f);
    timer->SetEnabled(false);
    Step(8, 0.25f);
    ASSERT_TRUE(ref);
    timer->SetEnabled(true);  // counts the whole life again
    Step(3, 0.25f);
    EXPECT_TRUE(ref);
    Step(1, 0.25f);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, ImageEnhancementIntensitiesStayWithinZeroAndOne) {
    auto* volume = Create("Volume")->AddComponent<PostProcessVolume>();
    ImageEnhancement* effect = nullptr;
    EXPECT_FALSE(volume->profile()->TryGet(effect));
    volume->profile()->Add<ImageEnhancement>();
    ASSERT_TRUE(volume->profile()->TryGet(effect));
    const float cases[][2] = {{0.4f, 0.4f}, {1.7f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        effect->bloomIntensity.Override(c[0]);
        effect->anamorphicFlaresIntensity.Override(c[0]);
        EXPECT_FLOAT_EQ(effect->bloomIntensity.value, c[1]);
        EXPECT_FLOAT_EQ(effect->anamorphicFlaresIntensity.value, c[1]);
    }
    EXPECT_TRUE(effect->bloomIntensity.overrideState);
}

TEST(PerlinNoiseTest, StaysWithinZeroAndOneAndVariesSmoothly) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float x = static_cast<float>(i % 200) * 0.173f - 7.0f;
        const float y = static_cast<float>(i / 200) * 0.291f + 50.0f;
        const float n = PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        EXPECT_LT(std::fabs(PerlinNoise(x + 0.001f, y) - n), 0.01f);
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, 4.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.37f, 2.5f), PerlinNoise(1.37f, 2.5f));
}

class RandomTest : public Testing::HostFixture {};

TEST_F(RandomTest, SeedsRepeatSequencesAndRangesKeepTheirEnds) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(0, 100)));
        return out;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    Random::InitState(7);
    int intLo = 10, intHi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        const int n = Random::Range(0, 3);
        intLo = std::min(intLo, n);
        intHi = std::max(intHi, n);
    }
    EXPECT_EQ(intLo, 0);
    EXPECT_EQ(intHi, 2);
    // Both ends of a float range come up exactly (about once in 2^23 draws each).
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < (1 << 26) && !(sawLow && sawHigh); ++i) {
        const float f = Random::Range(0.5f, 1.5f);
        sawLow |= f == 0.5f;
        sawHigh |= f == 1.5f;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        const int r = Random::Range(5, 2);
        ASSERT_GT(r, 2);
        ASSERT_LE(r, 5);
        ASSERT_LE(Random::insideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
}

}  // namespace
