/*
 * Drives particle systems, a self-destroy timer and post-processing volumes through the host's
 * frames, and checks noise and random numbers by direct calls. The time-based tests build an
 * object, step a whole number of frames of known length and compare the component's state with
 * what that much time must give, so the frame counts and the configured durations belong together.
 * Volumes are also built from scene text, to check what a stored profile gives and which warnings
 * a bad one leaves. Two helpers, one for a particle system aimed along +x and one for a volume
 * read from JSON, are shared by several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/effects/ParticleSystem.h"
#include "host/effects/ParticleSystemRenderer.h"
#include "host/effects/PerlinNoise.h"
#include "host/effects/PostProcessVolume.h"
#include "host/effects/Random.h"
#include "host/effects/SelfDestroyTimer.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/scene/SceneReader.h"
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
    // No frame has run yet, so adding the component is enough to start it.
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    ps->SetLoop(false);
    // Duration and lifetime are multiples of the 0.25 s frames below, so the changes of state fall
    // on frame ends: emission lasts four frames, a particle two.
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.5f);

    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    // Stopping the emission leaves particles to live out their lifetime.
    ps->Stop();
    // A stopped system still counts as playing while its particles live; isEmitting tells the two
    // states apart. The child stops emitting too, since Stop reaches children by default.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(sparks->isEmitting());
    // Two frames of 0.25 s are the whole 0.5 s lifetime, so even a particle born just before the
    // stop is gone.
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
    // The false argument keeps Play to this system, so the child stays stopped from the clearing
    // stop before it.
    EXPECT_FALSE(sparks->isPlaying());
    // Four frames of 0.25 s use up the 1 s duration. Emission is over, but the last particles have
    // up to 0.5 s left, so the system still plays.
    Step(4, 0.25f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // With emission over, the living particles were all that kept the system playing, so removing
    // them ends it at once.
    ps->Clear(false);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, SimulateRewindsAndPauses) {
    auto* ps = Create("Smoke")->AddComponent<ParticleSystem>();
    ps->SetDuration(2.0f);
    Step(3, 0.25f);
    // The last argument asks for a restart: the 0.75 s already played is dropped, and simulating
    // zero seconds leaves the clock at 0.
    ps->Simulate(0.0f, true, true);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    EXPECT_TRUE(ps->isPaused());
    // Simulate leaves the system paused, so frames do not move its time until Play is called.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    ps->Play();
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    // Without a restart the 0.5 s is added to the 0.5 s already played. The sum of 1.0 stays below
    // the duration of 2, so looping does not wrap it.
    ps->Simulate(0.5f, true, false);
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
}

// A system at (1, 2, 3) turned to send its particles along +x, straight (no cone).
ParticleSystem* AlongX(GameObject* g) {
    g->transform()->SetPosition({1, 2, 3});
    // A quarter turn about y takes the object's forward, +z, to +x.
    g->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->SetShapeAngle(0);
    // Speed 2 over a lifetime of 1 s carries a particle two units, from x = 1 to x = 3. Ten a
    // second living one second makes about ten alive. The tests below take their numbers from
    // these values.
    ps->SetStartSpeed(2);
    ps->SetRateOverTime(10);
    ps->SetStartLifetime(1);
    return ps;
}

TEST_F(EffectsTest, ParticlesLeaveAlongTheObjectsForwardAtTheirSpeedAndDieAtTheirLifetime) {
    ParticleSystem* ps = AlongX(Create("Sparks"));
    ps->SetStartColor(Color::red());
    ps->SetStartSize(0.5f);
    // Two seconds is twice the lifetime, so the first particles have died and births balance
    // deaths.
    Step(20, 0.1f);
    // Ten a second, each living one second: about ten alive, oldest first, each where its age
    // and speed put it on the line.
    EXPECT_GE(ps->particleCount(), 9);
    EXPECT_LE(ps->particleCount(), 11);
    // Starts beyond any reachable x so that the first particle passes; after that each must be
    // nearer the emitter than the one before it, which is what oldest first means here.
    float last = 1e9f;
    for (const Particle& p : ps->particles()) {
        // Age is the lifetime used up. At age 0.5 the expected x is 1 + 2 * 0.5 = 2, while y and z
        // stay at the emitter's.
        const float age = p.startLifetime - p.remainingLifetime;
        EXPECT_NEAR(p.position.x, 1 + 2 * age, 1e-3f);
        EXPECT_NEAR(p.position.y, 2, 1e-3f);
        EXPECT_NEAR(p.position.z, 3, 1e-3f);
        EXPECT_LT(p.position.x, last);
        last = p.position.x;
        EXPECT_EQ(p.color, Color::red());
        EXPECT_FLOAT_EQ(p.size, 0.5f);
        EXPECT_GT(p.remainingLifetime, 0);
    }
    // The renderer's bounds hold every particle.
    const Bounds b = ps->gameObject()->AddComponent<ParticleSystemRenderer>()->bounds();
    for (const Particle& p : ps->particles()) EXPECT_TRUE(b.Contains(p.position));
    // The oldest particle is close to the end of its 1 s life, so the bounds must reach almost to
    // x = 3.
    EXPECT_GE(b.max().x, 2.9f);
    // Stopped, they live out their lifetime and are gone.
    ps->Stop();
    // Half a second after the stop the youngest particles still live; six more frames make 1.1 s,
    // past the 1 s lifetime of the last one.
    Step(5, 0.1f);
    EXPECT_GT(ps->particleCount(), 0);
    Step(6, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(EffectsTest, BurstsGravityTheCapAndClearing) {
    enum class Check { BurstCapped, Gravity, Clear, StopAndClear, Cone };
    // Each case gets an object of its own, destroyed at the end of the pass, so settings changed
    // for one do not reach the next.
    for (Check check : {Check::BurstCapped, Check::Gravity, Check::Clear, Check::StopAndClear, Check::Cone}) {
        SCOPED_TRACE(static_cast<int>(check));
        GameObject* g = Create("Burst");
        ParticleSystem* ps = AlongX(g);
        // With no steady rate the particles come from the burst alone: 30 asked for, 20 allowed by
        // the cap.
        ps->SetRateOverTime(0);
        ps->SetBurstCount(30);
        ps->SetMaxParticles(20);
        switch (check) {
            case Check::BurstCapped:
                Step(3, 0.1f);
                EXPECT_EQ(ps->particleCount(), 20);
                break;
            case Check::Gravity:
                // With no starting speed, the velocity measured comes from gravity alone.
                ps->SetStartSpeed(0);
                ps->SetGravityModifier(1);
                Step(6, 0.1f);
                // Must hold before the first particle is read by index below.
                ASSERT_GT(ps->particleCount(), 0);
                // Falling for about half a second.
                EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1.0f);
                // From rest, half a second of fall covers about 0.5 * 9.81 * 0.25 = 1.2 units, so
                // dropping more than 0.5 below y = 2 leaves room for how the frames add it up.
                EXPECT_LT(ps->particles()[0].position.y, 2 - 0.5f);
                break;
            case Check::Clear:
                Step(2, 0.1f);
                ps->Clear();
                EXPECT_EQ(ps->particleCount(), 0);
                // Clear removes the particles without ending emission, unlike the clearing stop in
                // the next case.
                EXPECT_TRUE(ps->isEmitting());
                break;
            case Check::StopAndClear:
                Step(2, 0.1f);
                ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
                EXPECT_EQ(ps->particleCount(), 0);
                break;
            case Check::Cone: {
                ps->SetShapeAngle(25);
                // Lifts the cap above the burst of 30, so that the whole burst is there to be
                // counted.
                ps->SetMaxParticles(100);
                Step(2, 0.1f);
                // Within 25 degrees of +x, and not all along it.
                int off = 0;
                for (const Particle& p : ps->particles()) {
                    const Vector3 d = p.velocity.Normalized();
                    // With unit length, d.x is the cosine of the angle from +x. The limit is taken
                    // at 25.5 degrees to leave half a degree for rounding.
                    EXPECT_GE(d.x, std::cos(25.5f * 3.14159265f / 180.0f));
                    // Counts directions more than about 2.6 degrees off the axis, as cos(2.6) is
                    // about 0.999. A cone that sent everything straight ahead would leave the
                    // count at 0.
                    off += d.x < 0.999f;
                }
                EXPECT_GT(off, 20);
                // The same seed draws the same directions.
                ParticleSystem* twin = AlongX(Create("Twin"));
                twin->SetRateOverTime(0);
                twin->SetBurstCount(30);
                twin->SetShapeAngle(25);
                // The twin has run no frames while the other system has run two, so the match
                // below also needs Simulate to start over by default, random sequence included.
                twin->Simulate(0.1f);
                ps->Simulate(0.1f);
                // Equal counts keep the index in the loop valid for both lists.
                ASSERT_EQ(twin->particleCount(), ps->particleCount());
                for (int i = 0; i < ps->particleCount(); ++i)
                    EXPECT_EQ(twin->particles()[i].velocity, ps->particles()[i].velocity);
                break;
            }
        }
        world().DestroyImmediate(g);
    }
}

TEST_F(EffectsTest, SimulateSpreadsTheParticlesOverTheTimeItCovers) {
    ParticleSystem* ps = AlongX(Create("Smoke"));
    // Longer than the simulated second, so no particle dies and the first one born is still in
    // front.
    ps->SetStartLifetime(5);
    ps->Simulate(1.0f);
    // Ten a second over one second: spread from the emitter to two units out, as frames give.
    ASSERT_GE(ps->particleCount(), 9);
    // The oldest is about 1 s old, at x = 1 + 2 * 1 = 3, and the newest has barely left x = 1.
    // Were one long call to release them together, both ends would lie at the same place.
    EXPECT_NEAR(ps->particles().front().position.x, 3, 0.25f);
    EXPECT_NEAR(ps->particles().back().position.x, 1, 0.2f);
    EXPECT_TRUE(ps->isPaused());
}

TEST_F(EffectsTest, SelfDestroyTimerCountsOnlyWhileEnabled) {
    GameObject* g = Create("Effect");
    auto* timer = g->AddComponent<SelfDestroyTimer>();
    timer->SetLifeTime(1.0f);
    // The reference turns false once the object is destroyed, which the plain pointer could not
    // tell.
    Ref<GameObject> ref(g);
    // Half of the 1 s life is counted, then two seconds pass while disabled, enough to end the
    // object if they counted.
    Step(2, 0.25f);
    timer->SetEnabled(false);
    Step(8, 0.25f);
    ASSERT_TRUE(ref);
    timer->SetEnabled(true);  // counts the whole life again
    // Enabled time now adds up to 0.5 + 0.75 = 1.25 s, yet the object must live, because enabling
    // began a new count. The fourth frame completes 1 s and destroys it.
    Step(3, 0.25f);
    EXPECT_TRUE(ref);
    Step(1, 0.25f);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, ImageEnhancementIntensitiesStayWithinZeroAndOne) {
    auto* volume = Create("Volume")->AddComponent<PostProcessVolume>();
    ImageEnhancement* effect = nullptr;
    // The profile can be used on a fresh volume but holds no effect until one is added.
    EXPECT_FALSE(volume->profile()->TryGet(effect));
    volume->profile()->Add<ImageEnhancement>();
    ASSERT_TRUE(volume->profile()->TryGet(effect));
    // Pairs of the value given and the value kept: one inside the range, one above it and one
    // below.
    const float cases[][2] = {{0.4f, 0.4f}, {1.7f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        effect->bloomIntensity.Override(c[0]);
        effect->anamorphicFlaresIntensity.Override(c[0]);
        EXPECT_FLOAT_EQ(effect->bloomIntensity.value, c[1]);
        EXPECT_FLOAT_EQ(effect->anamorphicFlaresIntensity.value, c[1]);
    }
    EXPECT_TRUE(effect->bloomIntensity.overrideState);
}

// A volume built from a scene file's component with `profile` as its stored profile.
PostProcessVolume* VolumeFromFile(World& world, const std::string& profile) {
    // The profile is spliced in as raw JSON, so callers can pass null, an array or an object. It
    // must be well-formed, or parse throws before a scene is built.
    const auto objects = nlohmann::json::parse(
        R"([{"name": "Volume", "components": [{"type": "Host.PostProcessVolume", "fields": {"profile": )" + profile +
        "}}]}]");
    std::vector<GameObject*> roots;
    {
        World::Batch batch(world);
        roots = SceneReader("volume").Build(objects, world.ActiveScene());
    }
    // Gives null unless exactly one root came out, so callers check the result before using it.
    return roots.size() == 1 ? roots[0]->GetComponent<PostProcessVolume>() : nullptr;
}

TEST_F(EffectsTest, AScenesVolumeProfileGivesItsEffectsWithTheParametersItOverrides) {
    PostProcessVolume* volume =
        VolumeFromFile(world(), R"({"ImageEnhancement": {"bloomIntensity": 0.2, "anamorphicFlaresIntensity": 1.5}})");
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->HasProfile());
    const ImageEnhancement* effect = volume->profile()->Find<ImageEnhancement>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->bloomIntensity.value, 0.2f);
    EXPECT_TRUE(effect->bloomIntensity.overrideState);
    EXPECT_FLOAT_EQ(effect->anamorphicFlaresIntensity.value, 1.0f);  // held within [0, 1]

    // A copy gets a profile of its own with the same effect and values.
    GameObject* copy = Instantiate(volume->gameObject());
    ASSERT_NE(copy, nullptr);
    PostProcessVolume* copied = copy->GetComponent<PostProcessVolume>();
    ASSERT_TRUE(copied && copied->HasProfile());
    // Compares the pointers: a shared profile would let a change to one volume show in the other.
    EXPECT_NE(copied->profile(), volume->profile());
    const ImageEnhancement* copiedEffect = copied->profile()->Find<ImageEnhancement>();
    ASSERT_NE(copiedEffect, nullptr);
    EXPECT_FLOAT_EQ(copiedEffect->bloomIntensity.value, 0.2f);
    EXPECT_FLOAT_EQ(copiedEffect->anamorphicFlaresIntensity.value, 1.0f);
    EXPECT_FALSE(logs().Contains("", LogType::Warning));

    // An effect with nothing overridden is there with its defaults.
    volume = VolumeFromFile(world(), R"({"ImageEnhancement": {}})");
    ASSERT_TRUE(volume && volume->HasProfile());
    effect = volume->profile()->Find<ImageEnhancement>();
    ASSERT_NE(effect, nullptr);
    // Listing the effect is enough to create it, but its parameters do not count as overridden
    // until the profile names them.
    EXPECT_FALSE(effect->bloomIntensity.overrideState);
}

TEST_F(EffectsTest, AProfileAVolumeCannotTakeIsAWarningAndLeavesItWithoutOne) {
    // Each row is a stored profile and part of the warning it must cause; a null reason means that
    // the profile is simply absent and nothing may be logged.
    const struct {
        const char* profile;
        const char* why;
    } cases[] = {
        {"null", nullptr},
        {R"(["ImageEnhancement"])", "expected an object of effects by type name"},
        {R"({"Vignette": {}})", "'Vignette' is not a post-processing effect"},
        {R"({"ImageEnhancement": 0.2})", "ImageEnhancement: expected an object of parameter values"},
        {R"({"ImageEnhancement": {"glow": 0.2}})", "'glow' is not a parameter of ImageEnhancement"},
        {R"({"ImageEnhancement": {"bloomIntensity": "high"}})", "ImageEnhancement.bloomIntensity: expected a number"},
    };
    for (const auto& c : cases) {
        // Drops what the earlier rows logged, so a warning found below belongs to this row.
        logs().Clear();
        PostProcessVolume* volume = VolumeFromFile(world(), c.profile);
        // A bad profile costs the volume its profile, not its place in the scene. One wrong
        // parameter is enough to lose it, even when the effect's name is known.
        ASSERT_NE(volume, nullptr) << c.profile;
        EXPECT_FALSE(volume->HasProfile()) << c.profile;
        if (c.why)
            EXPECT_TRUE(logs().Contains(c.why, LogType::Warning)) << c.profile;
        else
            EXPECT_FALSE(logs().Contains("", LogType::Warning)) << c.profile;
    }
}

TEST(PerlinNoiseTest, StaysWithinZeroAndOneAndVariesSmoothly) {
    float lo = 1.0f, hi = 0.0f;
    // Covers 200 columns by 100 rows, with x from -7 to about 27.4 and y from 50 to about 78.8.
    // Negative x is included, and the fractional steps land at varied places between whole
    // numbers.
    for (int i = 0; i < 20000; ++i) {
        const float x = static_cast<float>(i % 200) * 0.173f - 7.0f;
        const float y = static_cast<float>(i / 200) * 0.291f + 50.0f;
        const float n = PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        // A step of 0.001 may change the value by less than 0.01, which a jump at a cell's edge
        // would break.
        EXPECT_LT(std::fabs(PerlinNoise(x + 0.001f, y) - n), 0.01f);
    }
    // Values that merely stay in range could all sit near the middle, so the samples must also
    // spread towards both ends.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // Gradient noise is zero where both coordinates are whole, which is the middle of the 0 to 1
    // range.
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, 4.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.37f, 2.5f), PerlinNoise(1.37f, 2.5f));
}

class RandomTest : public Testing::HostFixture {};

TEST_F(RandomTest, SeedsRepeatSequencesAndRangesKeepTheirEnds) {
    // Draws floats and then an integer, so the comparison covers both kinds of draw from one
    // sequence.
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
    // Both start at the wrong end, so the draws themselves must bring them to 0 and 2.
    int intLo = 10, intHi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        // The upper end of an integer range is left out: 0, 1 or 2 here. A float range includes
        // both of its ends.
        const int n = Random::Range(0, 3);
        intLo = std::min(intLo, n);
        intHi = std::max(intHi, n);
    }
    EXPECT_EQ(intLo, 0);
    EXPECT_EQ(intHi, 2);
    // Both ends of a float range come up exactly (about once in 2^23 draws each).
    bool sawLow = false, sawHigh = false;
    // At about one hit in 2^23 draws, 2^26 draws give each end some eight chances. The loop stops
    // as soon as both were seen, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < (1 << 26) && !(sawLow && sawHigh); ++i) {
        const float f = Random::Range(0.5f, 1.5f);
        sawLow |= f == 0.5f;
        sawHigh |= f == 1.5f;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    // A range with equal ends gives that value, for integers too, although their upper end is
    // otherwise left out.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        // With the ends reversed the first is still included and the second left out, so the
        // results are 5, 4 or 3.
        const int r = Random::Range(5, 2);
        ASSERT_GT(r, 2);
        ASSERT_LE(r, 5);
        ASSERT_LE(Random::insideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
}

}  // namespace
