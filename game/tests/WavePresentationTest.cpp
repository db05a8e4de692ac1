// What the waves show: the units' health bars (jump, chase, fade, facing and size), the attack
// ring (fit, show, hide and hit pulses), the lock marker's pop-in and the bobbing marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "game/Script/Game/Marker/PopUpDownBillboard.h"
#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"
#include "game/Script/Game/Unit/Behaviour/EnemyLockedHintComponent.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/MapFixture.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"

namespace GameTest {
namespace {

namespace PatchNo = Brask::HotFix::PatchNo;

// ---- health bars ----

class HealthBarTest : public MapFixture {
protected:
    // Plain pointers into one unit's bar, which the scene owns. The two fills use different units:
    // the slider holds health points and the chase holds a share of the full width, so 80 of 100
    // health reads as 80 on the slider and 0.8 on the chase.
    struct Bar {
        Unit* unit = nullptr;
        HealthBar* bar = nullptr;
        Host::GameObject* root = nullptr;
        Host::Slider* slider = nullptr;
        Host::RectTransform* chase = nullptr;
        Attribute& stats() const { return *unit->attribute; }
        float Chase() const { return chase->anchorMax().x; }
        float Alpha() const { return root->GetComponent<Host::CanvasGroup>()->alpha(); }
    };
    // A unit of `health` with a bar (holder, root, slider, chase fill) over it, after its first frame.
    Bar Make(float health, float scale = 1) {
        // The setup callback fills in the bar's parts and references while the unit is being made,
        // so they are in place before the bar's first frame in Step below.
        Bar b;
        b.unit = MakeUnit(Type::Object, [&](Host::GameObject& g) {
            AddAttribute(g, health);
            g.transform()->SetLocalScale({scale, scale, scale});
            Host::GameObject* holder = CreateChild("HealthBar", &g);
            holder->transform()->SetLocalPosition({0, 2, 0});
            b.root = CreateChild("Root", holder);
            // The size test expects this 0.01 as the root's world scale too. On a unit of scale 2
            // it would come out as 0.02 if the bar did not make up for its parent.
            b.root->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
            Host::GameObject* slider = CreateChild("Slider", b.root);
            slider->AddComponent<Host::RectTransform>();
            b.slider = slider->AddComponent<Host::Slider>();
            Host::GameObject* chase = CreateChild("Chase", b.root);
            b.chase = chase->AddComponent<Host::RectTransform>();
            b.bar = holder->AddComponent<HealthBar>();
            b.bar->root = b.root;
            b.bar->healthSlider = b.slider;
            b.bar->chaseFillRect = b.chase;
        });
        // Through this link TakeDamage reaches the bar by itself. SetHealth does not report, so
        // after it a test calls ChangeHp or lets a frame pass.
        b.unit->healthBar = b.bar;
        Step();
        return b;
    }
    // Runs frames of `delta` for `seconds`, recording the chase fill after each.
    std::vector<float> ChaseOver(const Bar& b, float seconds, float delta = 0.1f) {
        std::vector<float> out;
        // Starting half a step in keeps the bound midway between two sums, so rounding cannot add
        // or drop a frame: 0.3 s at 0.1 gives 0.05, 0.15 and 0.25, three frames. Entry i is the
        // fill after (i + 1) * delta seconds.
        for (float t = delta / 2; t < seconds; t += delta) {
            Step(1, delta);
            out.push_back(b.Chase());
        }
        return out;
    }
};

TEST_F(HealthBarTest, TwoHitsJumpTheMainFillAndTheChaseWaitsHalfASecondAfterTheSecond) {
    Bar b = Make(100);
    EXPECT_FLOAT_EQ(b.Chase(), 1);
    b.stats().TakeDamage(20, nullptr);
    EXPECT_FLOAT_EQ(b.slider->value(), 80);
    // The second hit comes 0.3 s into the first one's wait. Without a fresh wait the chase would
    // start 0.2 s after that hit, and the samples at 0.3 and 0.4 s below would already be under 1.
    ChaseOver(b, 0.3f);
    b.stats().TakeDamage(20, nullptr);
    EXPECT_FLOAT_EQ(b.slider->value(), 60);
    const std::vector<float> chase = ChaseOver(b, 4);
    // Still at 1 for the 0.5 s after the second hit, then closing on 0.6 from above.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(chase[i], 1) << i;
    // Entry 5 is taken at 0.6 s. Entry 4 falls on the 0.5 s boundary itself, where either result
    // could be right, so it is left out.
    EXPECT_LT(chase[5], 1);
    EXPECT_GT(chase[5], 0.6f);
    // Sorted from the back means that the fill never rises on its way down, so there is no
    // overshoot.
    EXPECT_TRUE(std::is_sorted(chase.rbegin(), chase.rend()));
    EXPECT_FLOAT_EQ(chase.back(), 0.6f);
}

TEST_F(HealthBarTest, AHealRaisesTheMainFillAtOnceAndTheChaseFollowsItUp) {
    Bar b = Make(100);
    b.stats().TakeDamage(50, nullptr);
    ChaseOver(b, 4);
    // The rest of the test measures from 0.5, so it stops here if the first chase has not arrived.
    ASSERT_FLOAT_EQ(b.Chase(), 0.5f);
    b.stats().SetHealth(90);
    b.bar->ChangeHp();
    EXPECT_FLOAT_EQ(b.slider->value(), 90);
    const std::vector<float> chase = ChaseOver(b, 4);
    // The wait applies on the way up as well: at 0.4 s the chase still stands at the old value,
    // and by 0.6 s it has moved.
    EXPECT_FLOAT_EQ(chase[3], 0.5f);
    EXPECT_GT(chase[5], 0.5f);
    EXPECT_FLOAT_EQ(chase.back(), 0.9f);
}

TEST_F(HealthBarTest, FiveQuietSecondsFadeTheBarOutAndAChangeDuringTheFadeBringsItBack) {
    Bar b = Make(100);
    b.stats().TakeDamage(10, nullptr);
    EXPECT_TRUE(b.root->activeSelf());
    // The quiet time runs from the hit: at 4.9 s the bar is still opaque, and at 5.2 s it is
    // partly faded.
    StepSeconds(4.9f);
    EXPECT_FLOAT_EQ(b.Alpha(), 1);
    StepSeconds(0.3f);
    const float fading = b.Alpha();
    EXPECT_LT(fading, 1);
    EXPECT_GT(fading, 0);
    b.stats().TakeDamage(10, nullptr);  // during the fade
    EXPECT_FLOAT_EQ(b.Alpha(), 1);
    EXPECT_TRUE(b.root->activeSelf());
    // This covers a whole new quiet time of 5 s plus the fade. If the second hit had not restarted
    // the count, the fade would have gone on from where it was.
    StepSeconds(5.7f);
    EXPECT_FLOAT_EQ(b.Alpha(), 0);
    EXPECT_FALSE(b.root->activeSelf());
    // The bar's own frame step shows a change nobody reported.
    b.stats().SetHealth(50);
    Step();
    EXPECT_TRUE(b.root->activeSelf());
    EXPECT_FLOAT_EQ(b.slider->value(), 50);
}

TEST_F(HealthBarTest, TheBarFacesTheCameraPlaneAndKeepsItsWorldSizeOnAScaledUnit) {
    Host::GameObject* eye = Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Host::Camera>();
    eye->transform()->SetRotation(Host::Quaternion::Euler(30, 45, 0));
    Bar plain = Make(100);
    Bar big = Make(100, 2);
    // A hit leaves both roots active, so the next frame places bars that are being shown.
    for (const Bar* b : {&plain, &big}) b->stats().TakeDamage(10, nullptr);
    Step();
    const Host::Vector3 a = plain.root->transform()->lossyScale();
    const Host::Vector3 c = big.root->transform()->lossyScale();
    EXPECT_NEAR(a.x, 0.01f, 1e-6f);
    EXPECT_NEAR(c.x, a.x, 1e-6f);
    EXPECT_NEAR(c.y, a.y, 1e-6f);
    EXPECT_NEAR(c.z, a.z, 1e-6f);
    // The bar takes the camera's own forward direction, not the direction from the bar to the
    // camera, so it lies parallel to the view plane wherever the unit stands.
    const Host::Vector3 facing = big.root->transform()->forward();
    const Host::Vector3 look = eye->transform()->forward();
    EXPECT_NEAR(facing.x, look.x, 1e-5f);
    EXPECT_NEAR(facing.y, look.y, 1e-5f);
    EXPECT_NEAR(facing.z, look.z, 1e-5f);
}

TEST_F(HealthBarTest, OneChangeReportedTwiceIsShownOnceAndSetUpFaultsSwitchTheBarOff) {
    Bar b = Make(100);
    // Recording starts after Make, so calls from the bar's set-up are not counted.
    CallRecorder calls;
    b.stats().SetHealth(70);
    b.bar->ChangeHp();
    // The health is the same as at the last report, so this call must start neither a fade nor a
    // chase. A second chase trigger would begin the wait again.
    b.bar->ChangeHp();
    EXPECT_EQ(calls.Only({PatchNo::HealthBar_TriggerFade}).size(), 1u);
    EXPECT_EQ(calls.Only({PatchNo::HealthBar_TriggerChase}).size(), 1u);

    // There is no unit above this bar, so it logs the fault and switches its own object off.
    Host::GameObject* orphan = Create("Orphan");
    orphan->AddComponent<HealthBar>();
    // This bar has its unit but no slider. It switches off its own holder and leaves the unit
    // active, since a faulty bar must not take the unit out of play.
    Unit* noSlider = MakeUnit(Type::Object, [&](Host::GameObject& g) {
        AddAttribute(g, 10);
        CreateChild("Bar", &g)->AddComponent<HealthBar>();
    });
    Step();
    EXPECT_TRUE(logs().Contains("Parent 'Unit' component not found!"));
    EXPECT_FALSE(orphan->activeSelf());
    EXPECT_TRUE(logs().Contains("'healthSlider' is not assigned!"));
    EXPECT_FALSE(noSlider->transform()->children().front()->gameObject()->activeSelf());
    EXPECT_TRUE(noSlider->gameObject()->activeSelf());
}

// ---- the attack ring ----

class AuraTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The hero and his attack distance come before Init, because the first fit reads them: the
        // first test finds 2 * 5 = 10 without any further call.
        hero = Hero();
        hero->SetAttackDistance(5);
        Host::GameObject* owner = Create("Owner");
        parent = CreateChild("RingParent", owner);
        // The 3 on y differs from x and z, so a fit that also wrote the height would show.
        parent->transform()->SetLocalScale({1, 3, 1});
        ring = CreateChild("Ring", parent);
        aura = owner->AddComponent<AttackAuraComponent>();
        aura->lineCircleObj = ring;
        aura->Init();
    }
    float RingScale() const { return ring->transform()->localScale().x; }

    PlayerBehaviour* hero = nullptr;
    Host::GameObject* parent = nullptr;
    Host::GameObject* ring = nullptr;
    AttackAuraComponent* aura = nullptr;
};

TEST_F(AuraTest, TheRingsParentCarriesTwiceTheHerosAttackDistance) {
    EXPECT_EQ(parent->transform()->localScale(), Host::Vector3(10, 3, 10));
    // A distance that counts as unchanged must not lead to a write. The 7 set by hand would turn
    // back into 10 if it did.
    parent->transform()->SetLocalScale({7, 3, 7});  // marks whether the next fit writes
    hero->SetAttackDistance(5.0000001f);
    aura->UpdateRotation();
    EXPECT_EQ(parent->transform()->localScale(), Host::Vector3(7, 3, 7));
    hero->SetAttackDistance(6);
    aura->UpdateRotation();
    EXPECT_EQ(parent->transform()->localScale(), Host::Vector3(12, 3, 12));
    // Without a parent the component's own object is sized.
    ring->transform()->SetParent(nullptr);
    // With the ring detached, the owner gets 2 * 2 = 4 on x and z and keeps its height of 1.
    hero->SetAttackDistance(2);
    aura->UpdateRotation();
    EXPECT_EQ(aura->transform()->localScale(), Host::Vector3(4, 1, 4));
}

TEST_F(AuraTest, ShowScalesInOnceAndAHideDuringItShrinksFromTheScaleReached) {
    EXPECT_FALSE(ring->activeSelf());
    aura->TriggerHitScale();  // hidden: nothing
    EXPECT_FALSE(aura->IsHitScaling());
    aura->ShowAura();
    EXPECT_TRUE(ring->activeSelf());
    // The scaling is caught midway, since both a repeated show and a hide have to carry on from
    // the scale reached.
    Step(1, 0.1f);
    const float reached = RingScale();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    aura->ShowAura();  // already shown: the scaling goes on
    EXPECT_FLOAT_EQ(RingScale(), reached);
    // The shrink takes its first step inside this call, so the scale drops with no frame between.
    // The aura counts as inactive at once, but the ring object stays active until it has shrunk to
    // 0.
    aura->HideAura();
    EXPECT_FALSE(aura->IsAuraActive());
    EXPECT_LT(RingScale(), reached);
    EXPECT_TRUE(ring->activeSelf());
    StepSeconds(0.4f);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FLOAT_EQ(RingScale(), 0);
    aura->ShowAura();
    StepSeconds(0.4f);
    EXPECT_EQ(ring->transform()->localScale(), Host::Vector3(1, 1, 1));
    // Spinning about the world's up axis while shown.
    const Host::Quaternion before = ring->transform()->rotation();
    // Called by hand with no frame in between, so the turn can come from this call alone.
    aura->UpdateRotation();
    EXPECT_NE(ring->transform()->rotation(), before);
}

TEST_F(AuraTest, ASecondHitCutsThePulseShortAndTheRingRestsWhereItWasCaught) {
    aura->ShowAura();
    // The ring must be at rest at full size first, as a pulse returns to the scale it started
    // from.
    StepSeconds(0.4f);
    ASSERT_FLOAT_EQ(RingScale(), 1);
    Step(1, 0.01f);
    aura->TriggerHitScale();
    EXPECT_TRUE(aura->IsHitScaling());
    Step(5, 0.01f);  // 0.05 s later
    const float caught = RingScale();
    // The pulse shrinks by about 0.01 in each 0.01 s frame, so 0.05 s gives 0.95. The tolerance
    // allows for one frame more or less.
    EXPECT_NEAR(caught, 0.95f, 0.011f);
    // The second pulse takes the caught scale, about 0.95, as its rest value, so the ring ends
    // there and not at 1.
    aura->TriggerHitScale();
    Step(10, 0.01f);
    EXPECT_LT(RingScale(), caught);
    StepSeconds(0.3f);
    EXPECT_FALSE(aura->IsHitScaling());
    EXPECT_FLOAT_EQ(RingScale(), caught);
}

// ---- the lock marker ----

class LockMarkerTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Host::GameObject* owner = Create("Enemy");
        marker = CreateChild("Marker", owner);
        auto tinted = std::make_shared<Host::Material>("Unlit");
        // Black differs from the target colour in each of red, green and blue, so finding the
        // target later shows that the tint was written.
        tinted->SetColor("_Color", Host::Color(0, 0, 0, 1));
        marker->AddComponent<Host::MeshRenderer>()->SetSharedMaterial(tinted);
        Host::GameObject* plain = CreateChild("Glow", marker);
        plain->SetActive(false);  // collected although inactive
        plainRenderer = plain->AddComponent<Host::MeshRenderer>();
        auto untinted = std::make_shared<Host::Material>();  // made without a shader: no "_Color"
        untinted->SetShaderName("Additive");
        plainRenderer->SetSharedMaterial(untinted);
        // The component is initialised after both renderers have their materials, as Init collects
        // them, the one on the inactive child included.
        hint = owner->AddComponent<EnemyLockedHintComponent>();
        hint->lockedHint = marker;
        hint->Init();
    }
    float Scale() const { return marker->transform()->localScale().x; }
    Host::Color Colour() const { return marker->GetComponent<Host::MeshRenderer>()->material()->GetColor("_Color"); }

    Host::GameObject* marker = nullptr;
    Host::MeshRenderer* plainRenderer = nullptr;
    EnemyLockedHintComponent* hint = nullptr;
};

TEST_F(LockMarkerTest, ThePopInShrinksThenSettlesAtExactlyOneAndTheTargetColour) {
    Step(1, 0.01f);
    EXPECT_FALSE(marker->activeSelf());
    hint->ShowLockedHint(true);
    EXPECT_TRUE(hint->IsActive());
    // This sample is taken before any frame, so it shows the step that ShowLockedHint runs itself.
    std::vector<float> scales{Scale()};
    // Twenty frames of 0.01 s outlast the pop-in: the scale starts at 1.4, dips to 0.7 and comes
    // to rest at 1.
    for (int i = 0; i < 20; ++i) {
        Step(1, 0.01f);
        scales.push_back(Scale());
        if (i == 3) {
            hint->ShowLockedHint(true);  // shown already: the pop-in is not restarted
            EXPECT_EQ(Scale(), scales.back());
        }
    }
    EXPECT_NEAR(scales.front(), 1.4f, 1e-5f);  // the first step ran at once
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.7f, 1e-6f);
    EXPECT_EQ(marker->transform()->localScale(), Host::Vector3(1, 1, 1));
    EXPECT_EQ(Colour(), Host::Color(1, 235.0f / 255, 4.0f / 255, 1));
    // The tint has to skip a material without the property and must not add it.
    EXPECT_FALSE(plainRenderer->sharedMaterial()->HasProperty("_Color"));

    hint->ShowLockedHint(false);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(hint->IsActive());
    // Hiding ended the earlier show, so this call starts over, unlike the repeated one in the
    // loop, and the colour is away from the target again.
    hint->ShowLockedHint(true);  // a new pop-in from the start colour
    EXPECT_NE(Colour(), Host::Color(1, 235.0f / 255, 4.0f / 255, 1));
    const Host::Quaternion before = marker->transform()->rotation();
    hint->UpdateRotation();
    EXPECT_NE(marker->transform()->rotation(), before);
}

// ---- the bobbing marker ----

TEST_F(MapFixture, TheBobbingMarkerSwingsOneHundredthUpAndDownTwiceASecondWithOrWithoutACamera) {
    // The pass without a camera has to come first, since the camera made in the second one is not
    // removed.
    for (bool camera : {false, true}) {
        Host::GameObject* eye = nullptr;
        if (camera) {
            eye = Create("Camera");
            eye->SetTag("MainCamera");
            eye->AddComponent<Host::Camera>();
            eye->transform()->SetRotation(Host::Quaternion::Euler(40, 10, 0));
        }
        Host::GameObject* holder = Create("Holder");
        Host::GameObject* g = CreateChild("Marker", holder);
        g->transform()->SetLocalPosition({0, 3, 0});
        const Host::Quaternion turned = Host::Quaternion::Euler(0, 90, 0);
        // The quarter turn points the marker along x. With no camera it has to keep that
        // direction, which could not be told from a reset if it had started unturned.
        g->transform()->SetRotation(turned);
        g->AddComponent<PopUpDownBillboard>();
        int highs = 0, lows = 0;
        // Steps of 1/64 s are exact in binary, so no rounding builds up. One swing of 0.5 s takes
        // 32 frames, and the loop sees two.
        for (int i = 0; i < 64; ++i) {  // one second
            Step(1, 1.0f / 64);
            const float off = g->transform()->localPosition().y - 3;
            const float s = std::sin(2 * std::numbers::pi_v<float> * Host::Time::time() / 0.5f);
            // The sine times its own size is a square that keeps its sign: at s = -0.5 the offset
            // is 0.01 * -0.25 = -0.0025. The phase comes from the game clock, not from when the
            // marker was made.
            EXPECT_NEAR(off, 0.01f * s * std::fabs(s), 1e-5f);
            EXPECT_LE(std::fabs(off), 0.01f + 1e-6f);
            // A frame on the peak gives 0.01. Its neighbours are 360 / 32 = 11.25 degrees away and
            // give about 0.0096, below the limit, so each peak counts once.
            highs += off > 0.0099f;
            lows += off < -0.0099f;
        }
        EXPECT_EQ(highs, 2);
        EXPECT_EQ(lows, 2);
        const Host::Vector3 forward = g->transform()->forward();
        const Host::Vector3 want = camera ? eye->transform()->forward() : turned * Host::Vector3::forward();
        EXPECT_NEAR(forward.x, want.x, 1e-5f) << camera;
        EXPECT_NEAR(forward.y, want.y, 1e-5f) << camera;
        EXPECT_NEAR(forward.z, want.z, 1e-5f) << camera;
    }
}

}  // namespace
}  // namespace GameTest
