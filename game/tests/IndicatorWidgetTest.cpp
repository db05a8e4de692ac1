/*
 * Calls the enemy and villager arrow widgets directly with positions and distances, with no system
 * or scan between, and reads back colour, scale, rotation and text. The enemy arrow's pulses
 * advance inside UpdateIndicator by the length of the last frame, so repeated calls without a step
 * still move them on. The villager arrow's pulse and the warning flash advance with the frames
 * themselves. Several tests depend on the order of their calls, because a widget remembers its
 * last distance, rotation and pulse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicator.h"
#include "game/Script/Game/UI/Indicator/NpcRescueIndicator.h"
#include "host/base/Log.h"
#include "host/base/Mathf.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"

namespace {

using Host::Color;

// Also a template argument of the fixture below, so it has to be a compile-time constant.
constexpr float kFrame = 1.0f / 32;

// A screen-overlay canvas holding one widget of each kind; the widgets found or made their parts.
class IndicatorWidgetTest : public Host::Testing::Stepped<Host::Testing::HostFixture, kFrame> {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Host::GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Host::Canvas>();
        enemy = CreateChild("Indicator", canvas)->AddComponent<EnemyEdgeIndicator>();
        enemy->SetColors({1, 0, 0, 1}, {1, 1, 0, 1});
        // The scales are for near, middle and far; the null curve leaves the distance bands in
        // charge.
        enemy->SetScaleConfig(1.5f, 1, 0.7f, nullptr);
        npc = CreateChild("NpcIndicator", canvas)->AddComponent<NpcRescueIndicator>();
        // One frame passes before any test, so the first update already has a frame length of 1/32
        // s to work with.
        Step();
    }
    // Places the enemy arrow at normalized distance `n` (minimum 0, warning 10 metres).
    void PlaceAt(float n) { enemy->UpdateIndicator({100, 100}, {100, 500}, 10 * n, 10, 0); }
    Color ArrowColor() const { return enemy->Parts().indicatorImage->color(); }
    std::string EnemyText() const { return enemy->Parts().distanceText->text(); }

    EnemyEdgeIndicator* enemy = nullptr;
    NpcRescueIndicator* npc = nullptr;
};

TEST_F(IndicatorWidgetTest, AWidgetFindsOrMakesItsParts) {
    for (const IndicatorParts* parts : {&enemy->Parts(), &npc->Parts()}) {
        // The pointers are asserted before use, so a part that is absent ends the test instead of
        // being dereferenced.
        ASSERT_NE(parts->arrowContainer.Get(), nullptr);
        EXPECT_EQ(parts->arrowContainer->gameObject()->name(), "ArrowContainer");
        EXPECT_EQ(parts->arrowContainer->sizeDelta(), Host::Vector2(50, 50));
        EXPECT_EQ(parts->indicatorImage->gameObject(), parts->arrowContainer->gameObject());
        EXPECT_EQ(parts->textContainer->anchorMax(), Host::Vector2(1, 1));
        ASSERT_NE(parts->distanceText.Get(), nullptr);
        EXPECT_EQ(parts->distanceText->gameObject()->name(), "DistanceText");
        EXPECT_EQ(parts->distanceText->fontSize(), 12);
        EXPECT_EQ(parts->distanceText->rectTransform()->anchoredPosition(), Host::Vector2(0, -30));
        EXPECT_EQ(parts->canvasGroup->alpha(), 1);
    }
}

// The middle band runs from 0.3 to 0.7. At 0.5 its factor is (0.5 - 0.3) / 0.4 = 0.5, which gives
// the scale 1.5 + 0.5 * (1 - 1.5) = 1.25. Colour and scale take their new values within one call,
// while the pulse still runs at exactly 0.3.
TEST_F(IndicatorWidgetTest, ColourScaleAndPulseFollowTheDistanceBands) {
    struct Case {
        float n;
        Color color;
        float scale;
        bool pulsing;
    };
    // The middle colour is this yellow, slightly different from the far colour (1, 1, 0) set in
    // SetUp, so the two bands can be told apart.
    const Color yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    const std::vector<Case> cases = {
        {0.3f, {1, 0, 0, 1}, 1.5f, true},  // the middle band's start: the near values, factor 0
        {0.5f, Color::Lerp({1, 0, 0, 1}, yellow, 0.5f), 1.25f, false},
        {0.7f, yellow, 1, false},
        {1, {1, 1, 0, 1}, 0.7f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        PlaceAt(c.n);
        EXPECT_EQ(ArrowColor(), c.color);
        EXPECT_FLOAT_EQ(enemy->CurrentDistanceScale(), c.scale);
        EXPECT_EQ(enemy->IsPulsing(), c.pulsing);
    }
}

TEST_F(IndicatorWidgetTest, ThePulseRunsAtTheNearRateAndEasesBackOutsideItsBand) {
    PlaceAt(0.3f);
    // One frame into a pulse of three beats a second with a swing of 0.2: 1 + 0.2 * sin(0.589) is
    // about 1.111, and the distance scale of 1.5 multiplies it to about 1.667.
    const float pulse = 1 + std::sin(2 * Host::Mathf::PI * kFrame * 3) * 0.2f;
    EXPECT_FLOAT_EQ(enemy->CurrentPulseScale(), pulse);
    EXPECT_FLOAT_EQ(enemy->Parts().rectTransform->localScale().x, 1.5f * pulse);
    PlaceAt(0.5f);
    EXPECT_FALSE(enemy->IsPulsing());
    EXPECT_EQ(enemy->PulseTime(), 0);
    // Outside the band the clock is reset at once but the scale closes 5/32 of its gap to 1 in a
    // frame, from about 1.111 to 1.094, so the arrow does not jump.
    EXPECT_FLOAT_EQ(enemy->CurrentPulseScale(), pulse + (1 - pulse) * 5 * kFrame);
}

// The curve falls from 1 to 0; a value of 1 stands for the near scale and 0 for the far scale.
TEST_F(IndicatorWidgetTest, ACurveReplacesTheScaleBands) {
    enemy->SetScaleConfig(1.5f, 1, 0.7f,
                          std::make_shared<Host::AnimationCurve>(Host::AnimationCurve::EaseInOut(0, 1, 1, 0)));
    PlaceAt(0);
    EXPECT_FLOAT_EQ(enemy->CurrentDistanceScale(), 1.5f);
    PlaceAt(1);
    EXPECT_FLOAT_EQ(enemy->CurrentDistanceScale(), 0.7f);
}

// A widget without its image must still update its scale and pulse; 0.2 lies in the near band, so
// both have values to show.
TEST_F(IndicatorWidgetTest, WithoutAnImageTheColourIsOnlyWarnedAbout) {
    world().DestroyImmediate(enemy->Parts().indicatorImage.Get());
    PlaceAt(0.2f);
    EXPECT_TRUE(logs().Contains("[EnemyEdgeIndicator] 无法找到Image组件！Indicator", Host::LogType::Warning));
    EXPECT_FLOAT_EQ(enemy->CurrentDistanceScale(), 1.5f);
    EXPECT_TRUE(enemy->IsPulsing());
}

// From 10 m up the metres are cut, not rounded, so 12.9 reads "12m"; below 10 m one decimal is
// rounded, so 9.96 reads "10.0m". The text pulses when the whole metre changes, except on the
// first update and below 10 m, where a running pulse also ends.
TEST_F(IndicatorWidgetTest, TheDistanceTextAndItsPulse) {
    struct Case {
        float metres;
        const char* text;
        bool pulse;
    };
    // In order: each update follows the one above it.
    const std::vector<Case> cases = {
        {12.5f, "12m", false},  // the first update never pulses
        {12.1f, "12m", false}, {12.9f, "12m", false},
        {13.1f, "13m", true},  {9.96f, "10.0m", false},  // below 10 m: one decimal, and no pulse
        {10, "10m", true},                               // 9 whole metres before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        enemy->UpdateIndicator({100, 100}, {100, 500}, c.metres, 15, 3);
        EXPECT_EQ(EnemyText(), c.text);
        EXPECT_EQ(enemy->IsDistanceTextPulsing(), c.pulse);
    }
    enemy->UpdateIndicator({100, 100}, {100, 500}, 11.2f, 15, 3);  // a new whole metre
    EXPECT_NE(enemy->Parts().textContainer->localScale(), Host::Vector3::one());
    // Each call moves the pulse on by 1/32 s, so the limit of 16 calls allows it half a second to
    // end.
    for (int i = 0; i < 16 && enemy->IsDistanceTextPulsing(); ++i)
        enemy->UpdateIndicator({100, 100}, {100, 500}, 11.2f, 15, 3);
    EXPECT_FALSE(enemy->IsDistanceTextPulsing());
    EXPECT_EQ(enemy->Parts().textContainer->localScale(), Host::Vector3::one());
}

// The arrow's rotation is the direction to the target plus 135 degrees: straight up is 90 and
// gives 225, to the right is 0 and gives 135.
TEST_F(IndicatorWidgetTest, TheArrowSnapsOnItsFirstPlacementAndEasesAfterIt) {
    PlaceAt(0.5f);  // the target straight above the edge point
    EXPECT_NEAR(enemy->Parts().arrowContainer->rotation().EulerAngles().z, 225, 1e-3);
    const Host::Vector3 at = enemy->Parts().rectTransform->position();
    EXPECT_NEAR(at.x, 100, 1e-3);
    EXPECT_NEAR(at.y, 100, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);
    enemy->Show();
    enemy->UpdateIndicator({100, 100}, {500, 100}, 5, 10, 0);  // now to the right: eases toward 135
    const float z = enemy->Parts().arrowContainer->rotation().EulerAngles().z;
    // The one-degree margins show that the arrow has started to turn but has not jumped to its
    // goal.
    EXPECT_LT(z, 225 - 1);
    EXPECT_GT(z, 135 + 1);
}

// A half goes to the even neighbour: 10.5 reads "10m" and 11.5 reads "12m", where the enemy arrow
// would cut the latter to "11m".
TEST_F(IndicatorWidgetTest, TheVillagerArrowRoundsItsMetresHalfToEvenAndPulsesEveryFrame) {
    npc->Initialize(nullptr, nullptr);
    npc->Show();
    for (auto [metres, text] :
         std::vector<std::pair<float, const char*>>{{10.5f, "10m"}, {11.5f, "12m"}, {9.44f, "9.4m"}}) {
        npc->UpdateIndicator({10, 20}, 90, metres, 0.5f);
        EXPECT_EQ(npc->Parts().distanceText->text(), text) << metres;
    }
    EXPECT_NEAR(npc->Parts().arrowContainer->localRotation().EulerAngles().z, 225, 1e-3);
    // The villager scale runs from 1.2 to 0.7, so a normalized distance of 0.5 gives 0.95.
    EXPECT_FLOAT_EQ(npc->CurrentDistanceScale(), 1.2f + 0.5f * (0.7f - 1.2f));
    EXPECT_EQ(npc->Parts().indicatorImage->color(), Color(0, 1, 0, 1));
    Step();
    // The three updates above add nothing to this pulse; only the single frame counts, at two
    // beats a second with a swing of 0.1.
    EXPECT_FLOAT_EQ(npc->CurrentPulseScale(), 1 + 0.1f * std::sin(2 * Host::Mathf::PI * 2 * kFrame));
    npc->Cleanup();
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_EQ(npc->CurrentPulseScale(), 1);
}

// The warning flash: three times white for 0.1 s, then the near colour (kept opaque) for 0.1 s. The icon
// setters take a sprite only when there is one.
TEST_F(IndicatorWidgetTest, TheWarningFlashesThreeTimesAndTheIconsSetOnlyARealSprite) {
    enemy->SetColors({0.5f, 0, 0, 0.25f}, {1, 1, 0, 1});
    Host::Image* image = enemy->Parts().indicatorImage.Get();
    // Blue belongs to neither flash colour, so the first entry below shows that white is set at
    // once, before any frame.
    image->SetColor({0, 0, 1, 1});
    enemy->PlayWarningAnimation();
    std::vector<Color> seen{image->color()};
    // Six colours of four frames each take 24 frames; the four left over would catch a further
    // change.
    for (int i = 0; i < 28; ++i) {
        Step();
        if (image->color() != seen.back()) seen.push_back(image->color());
    }
    const Color white = Color::white(), nearOpaque{0.5f, 0, 0, 1};
    EXPECT_EQ(seen, (std::vector<Color>{white, nearOpaque, white, nearOpaque, white, nearOpaque}));

    // Each change waits its 0.1 s: four frames of 1/32 s.
    image->SetColor({0, 0, 1, 1});
    enemy->PlayWarningAnimation();
    Step(3);
    EXPECT_EQ(image->color(), white);
    Step();
    EXPECT_EQ(image->color(), nearOpaque);

    auto icon = Host::Sprite::Create(std::make_shared<Host::Texture2D>(8, 8));
    enemy->SetSprite(icon);
    npc->SetIcon(icon);
    EXPECT_EQ(enemy->Parts().indicatorImage->sprite(), icon);
    EXPECT_EQ(npc->Parts().indicatorImage->sprite(), icon);
    enemy->SetSprite(nullptr);
    npc->SetIcon(nullptr);
    EXPECT_EQ(enemy->Parts().indicatorImage->sprite(), icon) << "no sprite keeps the one shown";
    EXPECT_EQ(npc->Parts().indicatorImage->sprite(), icon);
}

}  // namespace
