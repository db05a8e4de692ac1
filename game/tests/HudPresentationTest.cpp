// What the HUD's presentation pieces do over time: the resource flight (arrival, chase, arc and
// stop), the item drop (randomised start and direction, the pop, the flash, the flight to the HUD
// and its one "UpdateResource") and the attack rhythm ring (fill, flash, hide, punch).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/UI/AttackRhythmIndicator.h"
#include "game/Script/Game/UI/ItemDropController.h"
#include "game/Script/Game/UI/ResourceFlyAction.h"
#include "game/tests/MapFixture.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"

namespace GameTest {
namespace {

using ResourceId = Brask::GameEnum::ResourceId;
using Host::LogType;

// ---- the resource flight ----

// Frames and physics steps of 1/8 s, so a one-second flight is eight exact steps.
class ResourceFlyTest : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.125f> {
protected:
    // The physics step is set after the base set-up, to the same 1/8 s as the frame. 0.125 is
    // exact in binary floating point, so eight steps add up to exactly 1 and positions can be
    // compared without a tolerance.
    void SetUp() override {
        Stepped::SetUp();
        Host::Time::SetFixedDeltaTime(0.125f);
        target = Create("Target")->transform();
    }
    // A flyer past its first frame; `tune` sets its fields first.
    ResourceFlyAction* Flyer(const std::function<void(ResourceFlyAction&)>& tune = {}) {
        // The fields are set before the one step at the end, so the component's first frame
        // already sees them. StartFlying is left to the test, so flight step 1 is the first Step
        // after it.
        auto* fly = Create("Flyer")->AddComponent<ResourceFlyAction>();
        if (tune) tune(*fly);
        // Assigned after `tune`, so a test's own settings cannot replace the recorder.
        fly->onReachTarget = [this](Host::GameObject* g) { reached.push_back(g); };
        Step();
        return fly;
    }
    Host::Transform* target = nullptr;
    // Arrivals in the order they were reported, duplicates kept, so that a flight reporting twice
    // shows up as a size of 2.
    std::vector<Host::GameObject*> reached;
};

// Checks the straight flight step by step, then the step of arrival, then that nothing more is
// reported.
TEST_F(ResourceFlyTest, AFixedTargetIsReachedWhenTimeRunsOutOrOnceWithinATenthAndEndsExactlyOnIt) {
    struct Case {
        float distance;
        int arrivalStep;
    };
    // 10 units: only t = 1 brings it within 0.1; 0.3 units: 0.075 are left after step 6.
    for (const Case c : {Case{10, 8}, Case{0.3f, 6}}) {
        // Both cases share the fixture's list, so the first flyer's arrival has to go before the
        // second is counted.
        reached.clear();
        // An arc offset and factor without a height curve leave the path straight.
        ResourceFlyAction* fly = Flyer([](ResourceFlyAction& f) {
            f.offVector = {0, 5, 0};
            f.radianCurve = Host::AnimationCurve::EaseInOut(0, 1, 1, 2);
        });
        // The start is at x = 1, not at the origin, so a path that dropped the start point would
        // miss the expected positions.
        fly->StartFlying(Host::Vector3{1, 0, 0}, Host::Vector3{1 + c.distance, 0, 0});
        EXPECT_FLOAT_EQ(fly->TotalDistance(), c.distance);
        // The steps before arrival lie on the straight line: for 10 units, step 4 expects x = 1 +
        // 10 * 4 / 8 = 6. With 0.3 units, step 5 still has 0.1125 to go, just over the tenth, so
        // the flyer must be flying.
        for (int step = 1; step < c.arrivalStep; ++step) {
            Step();
            EXPECT_TRUE(fly->IsFlying()) << c.distance << " step " << step;
            EXPECT_FLOAT_EQ(fly->transform()->position().x, 1 + c.distance * step / 8.0f);
            EXPECT_EQ(fly->transform()->position().y, 0);
        }
        // For 0.3 units the line would put this step at 1.225. The exact 1.3 expected below shows
        // that arriving also moves the flyer onto the target.
        Step();
        EXPECT_FALSE(fly->IsFlying()) << c.distance;
        EXPECT_EQ(fly->transform()->position(), (Host::Vector3{1 + c.distance, 0, 0}));
        EXPECT_EQ(reached, std::vector<Host::GameObject*>{fly->gameObject()});
        // Three more steps carry the short flight beyond its full second too, so running out of
        // time after an early arrival must not report again.
        Step(3);
        EXPECT_EQ(reached.size(), 1u);
    }
}

// Runs the same flight twice and moves the target before each step; `targetIsMoving` alone decides
// which aim is expected.
TEST_F(ResourceFlyTest, AMovingTargetIsChasedEveryStepUnlessTheFlightIsToldItStandsStill) {
    for (const bool moving : {true, false}) {
        ResourceFlyAction* fly = Flyer([&](ResourceFlyAction& f) { f.targetIsMoving = moving; });
        // Put back before the start in both rounds. For the flight that does not chase, this
        // position at StartFlying is the aim for the whole way.
        target->SetPosition({8, 0, 0});
        Host::Transform* start = Create("Start")->transform();
        fly->StartFlying(start, target);
        for (int step = 1; step <= 3; ++step) {
            // At step 2 the target is at (8, 0, 16) and t is 0.25, so the chasing flyer belongs at
            // (2, 0, 4) and the other one at (2, 0, 0).
            target->SetPosition({8, 0, 8.0f * step});
            Step();
            const float t = step / 8.0f;
            const Host::Vector3 aim = moving ? target->position() : Host::Vector3{8, 0, 0};
            // The start object sits at the origin, so the point between start and aim is simply
            // the aim times t. Three of eight steps keep both flights well short of arrival.
            EXPECT_EQ(fly->transform()->position(), aim * t) << moving << " step " << step;
        }
    }
}

// Time running out is not enough to arrive: the flyer must also be near the target, and this arc
// ends one unit above it.
TEST_F(ResourceFlyTest, AnArcThatDoesNotLandKeepsFlyingUntilStoppedWhichJumpsToTheTargetOnce) {
    ResourceFlyAction* fly = Flyer([](ResourceFlyAction& f) {
        f.offVector = {0, 2, 0};
        f.heightCurve = Host::AnimationCurve({{0, 1}});  // lifted by the whole offset throughout
        f.radianCurve = Host::AnimationCurve({{0, 0.5f}});
    });
    fly->StartFlying(Host::Vector3{}, Host::Vector3{4, 0, 0});
    // Twelve steps are 1.5 s, half a second more than the flight takes. The flyer then hangs at y
    // = 1, half the offset of 2, which is further away than the tenth that counts as arrival.
    Step(12);
    EXPECT_TRUE(fly->IsFlying());
    EXPECT_EQ(fly->transform()->position(), (Host::Vector3{4, 1, 0}));
    EXPECT_TRUE(reached.empty());
    fly->StopFlying();
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_EQ(fly->transform()->position(), (Host::Vector3{4, 0, 0}));
    // The list is read after two more steps, so a second report from a later frame would be
    // counted as well.
    Step(2);
    EXPECT_EQ(reached.size(), 1u);
}

// ---- the item drop ----

class ItemDropFlightTest : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.05f> {
protected:
    // The event manager comes first because the listener below is registered on it. The canvas is
    // kept for Make, which parents the drops to it and hands it to their controllers.
    void SetUp() override {
        Stepped::SetUp();
        Create("Events")->AddComponent<EventManager>();
        canvas = Create("Canvas")->AddComponent<Host::Canvas>();
        EventManager::I()->StartListening(
            "UpdateResource",
            {this, &arrived, [this](EventData* data) {
                 // The time is taken inside the event, so a test can measure the delay from the
                 // start of the drop rather than from the frame in which it looks.
                 arrived.push_back({data->GetParameter<int>("amount"), data->GetParameter<ResourceId>("resourceId"),
                                    Host::Time::time()});
             }});
    }
    // The parts of one drop; `ui` stays null when the drop is made without an image.
    struct Drop {
        ItemDropController* controller = nullptr;
        Host::SpriteRenderer* world = nullptr;
        Host::Image* ui = nullptr;
    };
    // A drop with a world sprite and (unless told otherwise) a UI image, not yet started.
    Drop Make(bool withImage = true) {
        Drop d;
        Host::GameObject* root = CreateChild("Drop", canvas->gameObject());
        d.controller = root->AddComponent<ItemDropController>();
        d.world = CreateChild("World", root)->AddComponent<Host::SpriteRenderer>();
        if (withImage) d.ui = CreateChild("Icon", root)->AddComponent<Host::Image>();
        // The references and the target have to be in place before InitializeDrop, which the tests
        // call themselves. A null image here is what makes the drop skip its flight to the HUD.
        d.controller->SetComponentReferences(d.world, d.ui, canvas);
        // The landing point on the screen; the flash test measures the image's last position
        // against these same numbers.
        d.controller->SetTargetUIPosition(300, 400);
        return d;
    }
    struct Arrival {
        int amount;
        ResourceId id;
        float at;
    };
    Host::Canvas* canvas = nullptr;
    std::vector<Arrival> arrived;
};

// Forty seeds stand in for chance: a failure prints its seed and can be repeated with it.
TEST_F(ItemDropFlightTest, RandomStartsLieInTheCubeAroundTheDropAndDirectionsAreUnitVectors) {
    const Host::Vector3 at{10, 20, 30};
    for (int seed = 1; seed <= 40; ++seed) {
        // Seeded before the drop is even made, so whatever it draws from the generator in this
        // round depends on the seed alone.
        Host::Random::InitState(seed);
        ItemDropController* drop = Make().controller;
        drop->InitializeDrop(at, nullptr, Resource(ResourceId::Wood, 1));
        const Host::Vector3 start = drop->StartPosition();
        EXPECT_LT(Host::Vector3::Distance(drop->transform()->position(), start), 1e-4f) << seed;
        // With the drop asked for at (10, 20, 30), y for instance may start from 19 to 21.
        for (float offset : {start.x - at.x, start.y - at.y, start.z - at.z}) {
            EXPECT_LE(offset, 1.0f) << seed;
            EXPECT_GE(offset, -1.0f) << seed;
        }
        const float length = drop->CurrentDirection().Magnitude();
        // Zero is accepted because a random vector with no length cannot be normalised to 1.
        EXPECT_TRUE(length == 0 || std::abs(length - 1) < 1e-5f) << seed << ": " << length;
    }
}

// With chance switched off on the three axes, the direction, the end of the pop and the scale can
// be worked out by hand.
TEST_F(ItemDropFlightTest, TheDirectionFollowsTheFixedAxesAndMultipliersAndThePopRisesAndGrows) {
    Drop d = Make();
    ItemDropController& drop = *d.controller;
    drop.SetUseRandomDirectionX(false);
    drop.SetUseRandomDirectionY(false);
    drop.SetUseRandomDirectionZ(false);
    // Empty offset ranges put the start exactly on the given point, the origin, so positions below
    // are pure movement.
    drop.SetXOffsetRange(0, 0);
    drop.SetYOffsetRange(0, 0);
    drop.SetZOffsetRange(0, 0);
    drop.SetFixedMultiplier(1, 2, 1);
    drop.SetUseFixedMultiplierX(false);
    drop.SetCurves(Host::AnimationCurve::EaseInOut(0, 0, 1, 1), Host::AnimationCurve::EaseInOut(0, 0, 1, 1),
                   Host::AnimationCurve());
    drop.InitializeDrop({0, 0, 0}, nullptr, Resource(ResourceId::Stone, 2));
    // (1, 1, 1) normalised, then y doubled; the pop doubles y once more.
    const float n = 1 / std::sqrt(3.0f);
    // n is about 0.577. The multiplier comes after the normalising, so y is about 1.155 and the
    // direction is longer than one unit.
    EXPECT_NEAR(drop.CurrentDirection().x, n, 1e-5f);
    EXPECT_NEAR(drop.CurrentDirection().y, 2 * n, 1e-5f);
    EXPECT_NEAR(drop.CurrentDirection().z, n, 1e-5f);
    // Read before a single step: InitializeDrop itself sets the half size from which the pop grows
    // to 1.
    EXPECT_NEAR(drop.transform()->localScale().x, 0.5f, 1e-5f);
    StepSeconds(1.2f);  // the curves rest at their last keys after one second
    const Host::Vector3 p = drop.transform()->position();
    EXPECT_NEAR(p.x, n, 1e-4f);
    // About 2.309: the 1.155 of the direction, doubled by the pop.
    EXPECT_NEAR(p.y, 4 * n, 1e-4f);
    // The direction has a z part of n, yet the pop with these curves leaves z where it was.
    EXPECT_EQ(p.z, 0);
    EXPECT_NEAR(drop.transform()->localScale().y, 1, 1e-5f);
    // At 1.2 s the pop is still running, so the world sprite is shown and the image waits hidden.
    EXPECT_TRUE(d.world->gameObject()->activeSelf());
    EXPECT_FALSE(d.ui->gameObject()->activeSelf());
}

// The two bounds leave room for frames of 0.05 s; the flight with an image makes the update come
// about 0.75 s later than without one.
TEST_F(ItemDropFlightTest, EachDropRaisesItsOwnUpdateAfterItsFlightOrRightAfterThePopWithoutAnImage) {
    struct Case {
        bool withImage;
        float earliest, latest;  // seconds after the start
    };
    for (const Case c : {Case{true, 2.25f, 2.45f}, Case{false, 1.5f, 1.6f}}) {
        arrived.clear();
        const float started = Host::Time::time();
        // Held as Ref, not as raw pointers, because both drops are destroyed before the checks at
        // the end ask about them.
        const Host::Ref<ItemDropController> a = Make(c.withImage).controller, b = Make(c.withImage).controller;
        // Both drops carry the same resource and amount, so merging them would give one event, or
        // an amount of 10, instead of two events of 5.
        a->InitializeDrop({}, nullptr, Resource(ResourceId::Wood, 5));
        b->InitializeDrop({}, nullptr, Resource(ResourceId::Wood, 5));
        // Stops one frame before the earliest allowed moment, when nothing may have arrived yet.
        StepSeconds(c.earliest - 0.05f);
        EXPECT_TRUE(arrived.empty()) << c.withImage;
        // Goes far past the latest moment, so a drop that raised its update twice would make the
        // count exceed 2.
        StepSeconds(3);
        ASSERT_EQ(arrived.size(), 2u) << c.withImage;
        for (const Arrival& e : arrived) {
            EXPECT_EQ(e.amount, 5);
            EXPECT_EQ(e.id, ResourceId::Wood);
            EXPECT_GE(e.at - started, c.earliest) << c.withImage;
            EXPECT_LE(e.at - started, c.latest) << c.withImage;
        }
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
    }
}

// Follows one drop through its whole life: flash, end of the pop, change from sprite to image,
// landing and destruction.
TEST_F(ItemDropFlightTest, TheFlashSwapsTheMaterialBackAndTheImageFliesFromTheScreenPointToTheIcon) {
    Host::GameObject* eye = Create("Camera");
    // The test expects the drop to use this camera both for turning its sprite and for turning its
    // end point into a screen point.
    eye->SetTag("MainCamera");
    Host::Camera* camera = eye->AddComponent<Host::Camera>();
    eye->transform()->SetPosition({0, 0, -10});
    Drop d = Make();
    auto original = std::make_shared<Host::Material>("Sprite");
    // Set before the drop starts, since this is the material that has to come back after the
    // flash.
    d.world->SetSharedMaterial(original);
    auto flash = std::make_shared<Host::Material>("Flash");
    // Black and -1 are values the flash should not leave behind, so red and a positive intensity
    // later prove that the drop wrote them.
    flash->SetColor("_FlashColor", Host::Color::black());
    flash->SetFloat("_FlashIntensity", -1);
    d.controller->SetFlashParameters(flash, 1.0f, Host::Color::red());
    d.controller->InitializeDrop({1, 1, 1}, nullptr, Resource(ResourceId::Wood, 1));
    // Half a second in, the flash is on; the next wait brings the time to 1.1 s, when it must be
    // over although the pop is not.
    Step(10);
    EXPECT_EQ(d.world->sharedMaterial(), flash);
    EXPECT_EQ(flash->GetColor("_FlashColor"), Host::Color::red());
    EXPECT_GT(flash->GetFloat("_FlashIntensity"), 0);
    EXPECT_EQ(d.world->transform()->rotation(), eye->transform()->rotation());
    StepSeconds(0.6f);
    EXPECT_EQ(d.world->sharedMaterial(), original);
    // Past the pop: the image stands where the drop was seen, then lands on the icon.
    StepSeconds(0.05f);
    while (d.world->gameObject()->activeSelf()) Step();
    EXPECT_TRUE(d.ui->gameObject()->activeSelf());
    const Host::Vector3 seen = camera->WorldToScreenPoint(d.controller->EndPosition());
    EXPECT_NEAR(d.ui->transform()->position().x, seen.x, 1e-3f);
    EXPECT_NEAR(d.ui->transform()->position().y, seen.y, 1e-3f);
    // A Ref turns false once the image is destroyed, which ends the loop below safely and is then
    // checked itself.
    const Host::Ref<Host::Image> image = d.ui;
    Host::Vector3 last;
    // The position is read before each step, so `last` ends up as the place of the final frame in
    // which the image existed. The limit of 40 frames, two seconds, keeps a drop that never lands
    // from hanging the test.
    for (int frame = 0; frame < 40 && image; ++frame, Step()) last = image->transform()->position();
    EXPECT_FALSE(image);
    EXPECT_EQ(arrived.size(), 1u);
    // The wait is as long as the tween, which starts a pass later: the last frame is just short of the icon.
    EXPECT_LT(Host::Vector3::Distance(last, {300, 400, 0}), 0.05f * Host::Vector3::Distance(seen, {300, 400, 0}));
}

// ---- the attack rhythm ring ----

class AttackRhythmTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Create("Events")->AddComponent<EventManager>();
    }
    // The ring is assigned before the one step, so the indicator's first frame finds it. The
    // widget's scale is 2 so that going back to the remembered size differs from a reset to 1.
    void MakeIndicator() {
        Host::GameObject* widget = Create("Rhythm");
        widget->transform()->SetLocalScale({2, 2, 2});
        ring = CreateChild("Ring", widget)->AddComponent<Host::Image>();
        indicator = widget->AddComponent<AttackRhythmIndicator>();
        indicator->rhythmRing = ring;
        Step(1, 0.05f);
    }
    static void Throw() { EventManager::I()->TriggerEvent("OnPlayerAttackAnimationStart"); }
    // How far the ring's colour has gone from normal towards the flash colour (its blue drops 0.2).
    float Wave() const { return (1 - ring->color().b) / 0.2f; }
    // Reads the ring's own flag, which stays on when just the widget above it is switched off.
    bool Shown() const { return ring->gameObject()->activeSelf(); }

    AttackRhythmIndicator* indicator = nullptr;
    Host::Image* ring = nullptr;
};

// The ring needs about 0.7 s to fill; ten frames of 0.05 s between throws are 0.5 s, so the flash
// must not begin.
TEST_F(AttackRhythmTest, ThrowsHalfASecondApartNeverFillTheRingWhichRestartsAtEachThrow) {
    Hero();
    MakeIndicator();
    for (int throwNo = 0; throwNo < 4; ++throwNo) {
        Throw();
        EXPECT_TRUE(Shown());
        // No step lies between the throw and this check: the event itself empties the ring.
        EXPECT_LT(ring->fillAmount(), 0.1f) << throwNo;
        for (int frame = 0; frame < 10; ++frame) {
            Step(1, 0.05f);
            EXPECT_LT(ring->fillAmount(), 1) << throwNo;
            EXPECT_NEAR(Wave(), 0, 1e-5f) << throwNo;
            EXPECT_TRUE(Shown());
        }
    }
    EXPECT_FALSE(logs().Contains("[AttackRhythmIndicator]", LogType::Warning));
}

// The second round shows that a ring hidden after its flash comes back with the next throw and
// runs the same course.
TEST_F(AttackRhythmTest, AFullRingFlashesTwiceInAThirdOfASecondAndHidesUntilTheNextThrow) {
    MakeIndicator();  // no hero: only the warning
    EXPECT_TRUE(logs().Contains("[AttackRhythmIndicator] 无法获取PlayerBehaviour引用，请检查MapManager是否正确初始化",
                                LogType::Warning));
    for (int throwNo = 0; throwNo < 2; ++throwNo) {
        Throw();
        EXPECT_TRUE(logs().Contains("[AttackRhythm] 攻击开始 - 已重置所有状态，开始新循环"));
        std::vector<std::pair<float, float>> flash;  // (seconds since the throw, wave) while full
        float fullAt = -1, hiddenAt = -1;
        for (int frame = 1; frame <= 30; ++frame) {
            Step(1, 0.05f);
            const float t = frame * 0.05f;
            // Each time is that of the first frame where the state was seen, hence the tolerances
            // of about one and two frames below.
            if (fullAt < 0 && ring->fillAmount() == 1) fullAt = t;
            if (Shown() && ring->fillAmount() == 1) flash.emplace_back(t, Wave());
            if (hiddenAt < 0 && !Shown()) hiddenAt = t;
        }
        EXPECT_NEAR(fullAt, 0.7f, 0.06f) << throwNo;
        EXPECT_NEAR(hiddenAt, 1.0f, 0.11f) << throwNo;
        EXPECT_FALSE(Shown());
        // The wave peaks 0.1 s and 0.3 s into the flash and is back at normal between them.
        const auto peak = std::count_if(flash.begin(), flash.end(), [](auto& f) { return f.second > 0.99f; });
        // At least one, not exactly one, since frames at the start of the flash may be at the
        // normal colour as well.
        const auto normal = std::count_if(flash.begin(), flash.end(), [](auto& f) { return f.second < 0.01f; });
        EXPECT_EQ(peak, 2) << throwNo;
        EXPECT_GE(normal, 1) << throwNo;
        for (const auto& [t, w] : flash) EXPECT_LE(w, 1.0f);
    }
}

// The widget's size is 2 and the punch peaks at 1.1 times that, 2.2. Taking the current size as
// the new base would let quick throws add up, 2.2 to 2.42 and on.
TEST_F(AttackRhythmTest, AThrowDuringThePunchRestartsItFromTheRememberedSizeNeverPastTheFactor) {
    MakeIndicator();
    float largest = 0;
    for (int throwNo = 0; throwNo < 5; ++throwNo) {
        Throw();  // the punch's first step, half-way up from the remembered size
        EXPECT_NEAR(indicator->transform()->localScale().x, 2.1f, 1e-4f) << throwNo;
        // Two frames are 0.1 s, so the next throw comes while the punch is still going.
        for (int frame = 0; frame < 2; ++frame) {
            Step(1, 0.05f);
            largest = std::max(largest, indicator->transform()->localScale().x);
        }
    }
    EXPECT_GT(largest, 2.0f);
    EXPECT_LE(largest, 2.2f + 1e-5f);
    // Half a second without throws lets the last punch finish; the size must then be exactly the
    // remembered one, with no rounding left over.
    Step(10, 0.05f);
    EXPECT_EQ(indicator->transform()->localScale(), (Host::Vector3{2, 2, 2}));
}

TEST_F(AttackRhythmTest, DisablingMidFlashStopsItAndLeavesAnEmptyNormalRingAtItsOwnSize) {
    MakeIndicator();
    Throw();
    // Sixteen frames are 0.8 s, between filling at about 0.7 s and hiding at about 1.0 s.
    Step(16, 0.05f);  // full and flashing
    ASSERT_EQ(ring->fillAmount(), 1);
    // The checks follow without a step, so the disabling itself must do the clean-up; a disabled
    // widget gets no later frame for it.
    indicator->gameObject()->SetActive(false);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ring->fillAmount(), 0);
    EXPECT_EQ(ring->color(), Host::Color::white());
    EXPECT_EQ(indicator->transform()->localScale(), (Host::Vector3{2, 2, 2}));
    indicator->gameObject()->SetActive(true);
    Step(10, 0.05f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ring->fillAmount(), 0);  // nothing runs until the next throw
    // Also shows that the indicator hears throws again after being switched off and on.
    Throw();
    Step(2, 0.05f);
    EXPECT_GT(ring->fillAmount(), 0);
}

}  // namespace
}  // namespace GameTest
