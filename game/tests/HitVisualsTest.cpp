/*
 * Checks what a hit shows: the flash, shake and freeze of a struck unit, the floating damage
 * numbers, and a burn that advances on its own. The tests drive a stepped clock and read property
 * blocks, transforms, text and speeds between frames. Each group has a frame length chosen so that
 * its timings can be counted in whole frames, so changing a frame length means recounting the
 * steps in its tests. Hit feedback runs on a unit assembled by MakeTarget, while the numbers are
 * instantiated from small JSON templates and moved through time with StepToElapsed. Several tests
 * match log lines literally, so rewording a message breaks them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Script/Game/Effect/OneWayBurnController.h"
#include "game/Script/Game/UI/CritDamageText.h"
#include "game/Script/Game/UI/DamageText_Scavenge.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/tests/UnitFixture.h"
#include "host/assets/Template.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Graphic.h"
#include "host/ui/Text.h"

namespace {

using Host::Color;
using Host::LogType;
using Host::Vector3;

// A power of two, so frame times add up without rounding. 0.1 s is passed on the 7th frame
// (0.109), 0.15 s on the 10th (0.156) and 0.4 s on the 26th (0.406).
constexpr float kFrame = 1.0f / 64;

// The units' fixture on frames of 1/64 s.
class HitVisualsTest : public GameTest::UnitFixture {
protected:
    // Keeps the unit fixture's other options and replaces only the frame length.
    Host::EngineOptions Options() const override {
        Host::EngineOptions o = UnitFixture::Options();
        o.stepDelta = kFrame;
        return o;
    }
    void SetUp() override {
        UnitFixture::SetUp();
        Step();  // a frame has run: the clock's delta is the fixture's
    }
};

// --- Hit feedback -------------------------------------------------------------------------------

class HitFeedbackTest : public HitVisualsTest {
protected:
    // Unlike either flash colour the tests name, so a restored tint can't be mistaken for a
    // lingering one.
    static constexpr Color kMaterialColor{0.2f, 0.4f, 0.6f, 1};
    // Away from the origin on all three axes, so a shake that ended at zero instead of at the
    // starting place would show.
    static constexpr Vector3 kModelAt{0.5f, 1, 2};

    // A unit tagged `tag` with a mesh under "Model", a skinned mesh whose root bone is "Root", an
    // animator at speed 1 and a navigation agent at 3.5.
    HitFeedback* MakeTarget(const std::string& tag, float health = 10) {
        Unit* unit = MakeUnit(Unit::UnitType::Object, [&](Host::GameObject& g) {
            g.SetTag(tag);
            AddAttribute(g, health);
            AddAnimator(g);
            g.AddComponent<Host::NavMeshAgent>()->SetSpeed(3.5f);
        });
        Host::GameObject* model = CreateChild("Model", unit->gameObject());
        model->transform()->SetLocalPosition(kModelAt);
        mesh = model->AddComponent<Host::MeshRenderer>();
        auto material = std::make_shared<Host::Material>("Lit");
        material->SetColor("_BaseColor", kMaterialColor);
        mesh->SetSharedMaterial(material);
        root = CreateChild("Root", unit->gameObject())->transform();
        root->SetLocalPosition({0, 0.25f, 0});
        skinned = CreateChild("Body", unit->gameObject())->AddComponent<Host::SkinnedMeshRenderer>();
        skinned->SetRootBone(root);
        this->unit = unit;
        // Added last, so the tag, the renderers and the root bone are in place whenever the
        // component looks for them.
        return unit->gameObject()->AddComponent<HitFeedback>();
    }
    // Reads the colour from the renderer's property block, not from the shared material. The tint
    // is therefore checked per renderer, and after the effect the block itself must hold the
    // material's colour.
    static Color Shown(const Host::Renderer* r) {
        Host::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        return block.GetColor("_BaseColor");
    }

    Unit* unit = nullptr;
    Host::MeshRenderer* mesh = nullptr;
    Host::SkinnedMeshRenderer* skinned = nullptr;
    Host::Transform* root = nullptr;
};

TEST_F(HitFeedbackTest, AnEnemyHitTwiceInAFreezeGetsBackExactlyItsSpeedsAndItsBone) {
    HitFeedback* feedback = MakeTarget("Enemy");
    feedback->Play();
    EXPECT_EQ(Shown(mesh), feedback->enemyFlashColor);
    EXPECT_EQ(Shown(skinned), feedback->enemyFlashColor);
    EXPECT_EQ(unit->animator->speed(), 0);
    EXPECT_FLOAT_EQ(unit->agent->speed(), 3.5f * 0.3f);
    Step(3);
    // The root bone jitters at most 0.04 on x and y around its place, never on z.
    const Vector3 bone = root->localPosition();
    EXPECT_LE(std::fabs(bone.x), 0.04f);
    EXPECT_LE(std::fabs(bone.y - 0.25f), 0.04f);
    EXPECT_EQ(bone.z, 0);

    feedback->Play();  // within the first freeze
    EXPECT_EQ(unit->animator->speed(), 0);
    EXPECT_FLOAT_EQ(unit->agent->speed(), 3.5f * 0.3f);
    Step(7);  // 0.1 s and a frame
    EXPECT_FALSE(feedback->IsPlaying());
    EXPECT_EQ(unit->animator->speed(), 1);
    EXPECT_EQ(unit->agent->speed(), 3.5f);
    EXPECT_EQ(Shown(mesh), kMaterialColor);
    EXPECT_EQ(root->localPosition(), Vector3(0, 0.25f, 0));
    EXPECT_EQ(mesh->transform()->localPosition(), kModelAt);
    // Both plays count, although the second cut the first short.
    EXPECT_EQ(feedback->PlayCount(), 2);
    EXPECT_TRUE(logs().Contains("[HitFeedback] Unit 停止之前的反馈协程"));
}

// With health 0 the flash and the slowed agent (3.5 to 1.05) remain, but the animator keeps its
// speed of 1. Eight frames make 0.125 s, enough for the agent to get its 3.5 back.
TEST_F(HitFeedbackTest, ADeadEnemyIsTintedAndSlowedButNotFrozen) {
    HitFeedback* feedback = MakeTarget("Enemy", 0);
    feedback->Play();
    EXPECT_EQ(Shown(mesh), feedback->enemyFlashColor);
    EXPECT_EQ(unit->animator->speed(), 1);
    EXPECT_FLOAT_EQ(unit->agent->speed(), 3.5f * 0.3f);
    Step(8);
    EXPECT_EQ(unit->agent->speed(), 3.5f);
}

TEST_F(HitFeedbackTest, AResourceFlashesOrangeAndShakesOnlyInItsPlane) {
    // This tag is neither the enemy's nor the hero's, which selects the remaining kind of
    // feedback.
    HitFeedback* feedback = MakeTarget("Untagged");
    feedback->Play();
    const Color orange{1, 108.0f / 255.0f, 0, 1};
    // Each step adds a frame's time; the colour comes back once 0.15 s are counted.
    for (int frame = 0; frame < 9; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Shown(mesh), orange);
        const Vector3 at = mesh->transform()->localPosition();
        EXPECT_LE(std::fabs(at.x - kModelAt.x), 0.05f);
        EXPECT_LE(std::fabs(at.y - kModelAt.y), 0.05f);
        EXPECT_EQ(at.z, kModelAt.z);
        Step();
    }
    EXPECT_EQ(Shown(mesh), kMaterialColor);
    // The colour returns one frame before the routine is over, so IsPlaying and the resting place
    // are checked after one more step.
    Step();
    EXPECT_FALSE(feedback->IsPlaying());
    EXPECT_EQ(mesh->transform()->localPosition(), kModelAt);
    EXPECT_EQ(unit->animator->speed(), 1);  // only an enemy is frozen
}

TEST_F(HitFeedbackTest, TheHeroFlashesRedForItsDurationWithoutShaking) {
    HitFeedback* feedback = MakeTarget("Player");
    feedback->Play();
    // The last pass sees 25 frames counted, 0.391 s, just under the duration of 0.4 s; the step
    // that ends it makes 0.406 s.
    for (int frame = 0; frame < 25; ++frame) {  // 0.39 s
        SCOPED_TRACE(frame);
        EXPECT_EQ(Shown(mesh), Color(1, 0.1f, 0.1f, 1));
        EXPECT_EQ(mesh->transform()->localPosition(), kModelAt);
        Step();
    }
    Step();
    EXPECT_EQ(Shown(mesh), kMaterialColor);
    EXPECT_FALSE(feedback->IsPlaying());
    EXPECT_TRUE(
        logs().Contains("[HitFeedback] 效果参数 - 敌人: False, 玩家: True, 闪烁颜色: RGBA(1.000, 0.100, 0.100, "
                        "1.000), 持续时间: 0.4"));
}

TEST_F(HitFeedbackTest, RenderersUnderCopiesAreNeverTinted) {
    struct Case {
        const char* name;
        bool copy;
    };
    // "(clone)" in either case marks a copy, and so does "clone" joined by an underscore at the
    // start or the end of the name. Without the underscore, or with a character after it as in
    // "Sword_Clone2", the name doesn't count.
    const std::vector<Case> cases = {
        {"Sword(Clone)", true}, {"Sword (clone)", true}, {"Sword_Clone", true}, {"clone_Sword", true},
        {"Clone_Sword", true},  {"Sword_clone", true},   {"CloneSword", false}, {"Sword_Clone2", false},
    };
    HitFeedback* feedback = MakeTarget("Enemy");
    for (const Case& c : cases) {
        Host::GameObject* holder = CreateChild(c.name, unit->gameObject());
        // The leaf's own name gives nothing away, so the answer has to come from its parent.
        Host::GameObject* leaf = CreateChild("Blade", holder);
        EXPECT_EQ(HitFeedback::IsUnderCopy(leaf->transform()), c.copy) << c.name;
    }
    // The path begins at the unit and joins the names with slashes.
    EXPECT_EQ(HitFeedback::ObjectPath(mesh->transform()), "Unit/Model");

    Host::GameObject* effect = CreateChild("Blade", CreateChild("Slash(Clone)", unit->gameObject()));
    auto* spark = effect->AddComponent<Host::MeshRenderer>();
    feedback->Play();
    EXPECT_EQ(feedback->Renderers().size(), 2u);  // the model's mesh and the skinned body
    // The spark must have no block at all; a block holding the material's colour would already
    // mean it had been touched.
    EXPECT_FALSE(spark->HasPropertyBlock());
    EXPECT_TRUE(logs().Contains("[HitFeedback] ✗ 过滤掉MeshRenderer: Blade (检测为Clone对象)"));
}

TEST_F(HitFeedbackTest, WithoutRenderersItLogsOnceAndWarnsAtEveryPlay) {
    // The empty callback adds no mesh, so the feedback finds nothing to tint.
    Unit* bare = MakeUnit(Unit::UnitType::Object, {}, "Bare");
    auto* feedback = bare->gameObject()->AddComponent<HitFeedback>();
    feedback->Play();
    feedback->Play();
    EXPECT_FALSE(feedback->IsInitialized());
    EXPECT_EQ(logs().Count("HitFeedback: 在 Bare 上未找到任何 MeshRenderer 或 SkinnedMeshRenderer 组件! 特效已禁用。",
                           LogType::Error),
              2);
    // Two plays give two warnings: every play is refused, not just the first.
    EXPECT_EQ(logs().Count("[HitFeedback] Bare 初始化失败，跳过播放", LogType::Warning), 2);
}

// --- Floating damage numbers --------------------------------------------------------------------

// Frames of 1/40 s: the pop's peak, the highest point and the fade's start fall on frames.
constexpr float kTextFrame = 0.025f;

// At 0.025 s a frame, 0.1 s is 4 frames, 0.5 s is 20, 0.6 s is 24 and 1.2 s is 48, so these
// moments can be checked on the frame where they occur.
class DamageTextTest : public Host::Testing::Stepped<Host::Testing::HostFixture, kTextFrame> {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Step();
    }
    // A copy of a number template: `component` on the root, bound to the text of its child "Label".
    template <typename T>
    T* Copy(const char* component, const char* field, Vector3 at = {}) {
        // The child's id is what the root's field refers to: "ref" names the object and
        // "component" 0 picks the first entry of its list, here the text. Renaming the id in one
        // place only would leave the field unbound.
        nlohmann::json label = {{"id", "label"}, {"name", "Label"}, {"components", {{{"type", "Host.Text"}}}}};
        nlohmann::json root = {
            {"name", component},
            {"components", {{{"type", component}, {"fields", {{field, {{"ref", "label"}, {"component", 0}}}}}}}},
            {"children", nlohmann::json::array({label})}};
        auto t = std::make_shared<Host::Template>(root);
        Host::GameObject* g = Host::Instantiate(*t, {.position = at});
        return g->GetComponent<T>();
    }
    CritDamageText* Crit() { return Copy<CritDamageText>("CritDamageText", "critDamageText"); }
    DamageText_Scavenge* Normal() { return Copy<DamageText_Scavenge>("DamageText_Scavenge", "damageText"); }
    Host::Transform* Target(Vector3 at = {0, 0, 0}) {
        Host::Transform* t = Create("Hit")->transform();
        t->SetPosition(at);
        return t;
    }
    // Steps until the number's routine has counted `elapsed` seconds (its first step, made when the
    // number is shown, counted one frame).
    void StepToElapsed(float elapsed) {
        // Rounding to the nearest whole keeps a quotient that falls just short of an integer from
        // losing a frame. For 0.1 s that is 4 - 1 = 3 steps.
        const int steps = static_cast<int>(std::lround(elapsed / kTextFrame)) - 1;
        // Steps only the difference from the last call, so times must be given in ascending order:
        // 0.225 s after 0.1 s means 8 - 3 = 5 more steps. Frames stepped directly with Step aren't
        // counted here.
        Step(steps - stepped);
        stepped = steps;
    }
    int stepped = 0;
};

TEST_F(DamageTextTest, TheNumbersAreRoundedHalfToEvenAndTheCriticalOneHasItsWordAbove) {
    struct Case {
        bool crit;
        float damage;
        const char* text;
    };
    // Two ties tell the rounding rule: 12.5 goes down to 12 and 13.5 up to 14, where rounding
    // halves up would give 13 and 14. The critical number carries no minus sign.
    for (const Case& c :
         std::vector<Case>{{false, 12.5f, "-12"}, {false, 13.5f, "-14"}, {true, 99.6f, "LETHAL\n100"}}) {
        std::string shown;
        if (c.crit) {
            CritDamageText* t = Crit();
            t->ShowCritDamage(c.damage, Target());
            shown = t->Shown();
        } else {
            DamageText_Scavenge* t = Normal();
            t->ShowDamage(c.damage, Target());
            shown = t->Shown();
        }
        EXPECT_EQ(shown, c.text) << c.damage;
    }
}

TEST_F(DamageTextTest, TheCriticalNumberPopsRisesAndFadesOnItsSchedule) {
    CritDamageText* text = Crit();
    Host::Text* label = text->critDamageText.Get();
    EXPECT_FALSE(label->gameObject()->activeSelf());  // hidden until shown
    text->ShowCritDamage(50, Target({1, 2, 3}));
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // The number starts 0.8 above its target, here 2 + 0.8. The test makes no camera, so x and z
    // stay the target's.
    const Vector3 start(1, 2.8f, 3);
    EXPECT_EQ(text->InitialPosition(), start);
    auto height = [&] { return text->transform()->position().y - start.y; };

    // The first step counted one frame of the pop already.
    StepToElapsed(0.1f);
    // The pop doubles the size at 0.1 s; by 0.225 s the scale must be exactly one again.
    EXPECT_NEAR(text->transform()->localScale().x, 2, 1e-4);
    StepToElapsed(0.225f);
    EXPECT_EQ(text->transform()->localScale(), Vector3::one());
    StepToElapsed(0.6f);
    // The highest point, 1.5 above the start, comes halfway through the 1.2 s, before any fading.
    EXPECT_NEAR(height(), 1.5f, 1e-3);
    EXPECT_EQ(label->color().a, 1);
    StepToElapsed(0.7f);
    EXPECT_EQ(label->color().a, 1);
    StepToElapsed(0.75f);
    // The fade starts at 0.72 s, between two frames, and lasts 0.48 s until 1.2 s. At 0.75 s it
    // has run 0.03 s, so alpha is 1 - 0.0625 = 0.9375; the check at 0.7 s comes before it.
    EXPECT_NEAR(label->color().a, 1 - (0.75f - 0.72f) / 0.48f, 1e-4);
    EXPECT_NEAR(label->color().r, 1, 1e-6);
    EXPECT_NEAR(label->color().g, 0.3f, 1e-6);
    StepToElapsed(1.2f);
    EXPECT_NEAR(height(), 0, 1e-3);
    EXPECT_NEAR(label->color().a, 0, 1e-5);
    // Leaves a few frames after the routine's end for the object to be destroyed and gone from the
    // search.
    Step(3);
    EXPECT_TRUE(world().FindObjectsOfType<CritDamageText>().empty());  // it destroyed itself
}

TEST_F(DamageTextTest, TheNormalNumberPeaksAtHalfItsTimeAndFadesFromThere) {
    DamageText_Scavenge* text = Normal();
    Host::Text* label = text->damageText.Get();
    text->ShowDamage(5, Target());
    EXPECT_EQ(label->color(), Color::white());
    EXPECT_EQ(label->fontSize(), 36);
    StepToElapsed(0.475f);
    EXPECT_EQ(label->color().a, 1);
    StepToElapsed(0.5f);  // the peak, where the fade begins
    // The target is at the origin and the number starts 0.5 above it, so taking 0.5 away leaves
    // the rise alone: 1 at the peak.
    EXPECT_NEAR(text->transform()->position().y - 0.5f, 1, 1e-3);
    EXPECT_NEAR(label->color().a, 1, 1e-5);
    StepToElapsed(0.75f);
    // Halfway from the peak at 0.5 s to the end at 1 s, hence half the alpha.
    EXPECT_NEAR(label->color().a, 0.5f, 1e-4);
}

TEST_F(DamageTextTest, EachNumberDrawsWithItsOwnMaterialOverTheScene) {
    CritDamageText* crit = Crit();
    DamageText_Scavenge* normal = Normal();
    struct Case {
        std::shared_ptr<Host::Material> copy;
        Host::Text* text;
        int queue;
    };
    // The critical number's queue is the higher of the two, so it draws after a normal one where
    // they overlap.
    for (const Case& c : {Case{crit->InstancedMaterial(), crit->critDamageText.Get(), 4200},
                          Case{normal->InstancedMaterial(), normal->damageText.Get(), 4100}}) {
        ASSERT_NE(c.copy, nullptr);
        EXPECT_EQ(c.text->material(), c.copy);
        EXPECT_NE(c.copy, Host::Graphic::defaultGraphicMaterial());
        EXPECT_EQ(c.copy->renderQueue(), c.queue);
        EXPECT_EQ(c.copy->GetInt("_ZTest"), 8);
        EXPECT_EQ(c.copy->GetInt("_ZWrite"), 0);
    }
    // The default material must be unchanged: the numbers set their queues on copies, not on the
    // material that other graphics share.
    EXPECT_EQ(Host::Graphic::defaultGraphicMaterial()->renderQueue(), -1);
    // Holding a reference keeps the pointer valid after the number is gone, so IsAlive can tell
    // whether the material was destroyed along with it.
    const std::shared_ptr<Host::Material> copy = crit->InstancedMaterial();
    world().Destroy(crit->gameObject());
    Step(2);
    EXPECT_FALSE(Host::IsAlive(copy.get()));
}

TEST_F(DamageTextTest, WithACameraTheNumberFacesItAndDriftsAlongItsRight) {
    Host::GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Host::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->transform()->SetRotation(Host::Quaternion::Euler(0, 30, 0));
    CritDamageText* text = Crit();
    text->ShowCritDamage(5, Target());
    EXPECT_EQ(text->transform()->rotation(), cam->transform()->rotation());
    // The start is also pulled 0.3 from the target towards the camera. The target is at the
    // origin, so the camera's normalized position is that direction, and the start is (0, 0.8,
    // -0.3).
    const Vector3 start = Vector3(0, 0.8f, 0) + cam->transform()->position().Normalized() * 0.3f;
    EXPECT_EQ(text->InitialPosition(), start);
    StepToElapsed(1.2f);
    const Vector3 drift = text->transform()->position() - start;
    // At 1.2 s the rise has come back to zero, so what is left of the movement is the sideways
    // drift.
    EXPECT_NEAR(drift.y, 0, 1e-2);
    // The cross product vanishes only when the drift is parallel to the camera's right. That
    // accepts either direction, and the next line limits the length to 0.4.
    EXPECT_NEAR(Vector3::Cross(drift, cam->transform()->right()).Magnitude(), 0, 1e-4);
    EXPECT_LE(drift.Magnitude(), 0.4f + 1e-5);
}

TEST_F(DamageTextTest, WithoutACameraTheNumberKeepsItsRotationAndDriftsAlongWorldX) {
    CritDamageText* text = Crit();
    // A turn of 45 degrees makes keeping the rotation distinguishable from resetting it.
    text->transform()->SetRotation(Host::Quaternion::Euler(0, 45, 0));
    text->ShowCritDamage(5, Target({1, 2, 3}));
    EXPECT_TRUE(logs().Contains("No main camera", LogType::Warning));
    EXPECT_EQ(text->transform()->rotation(), Host::Quaternion::Euler(0, 45, 0));
    StepToElapsed(1.2f);
    const Vector3 at = text->transform()->position();
    // Exact, because a drift along world x must not touch z at all.
    EXPECT_EQ(at.z, 3);
    EXPECT_LE(std::fabs(at.x - 1), 0.4f + 1e-5);
}

TEST_F(DamageTextTest, ANumberWithoutItsTextDisablesItselfAndShowsNothing) {
    auto bare = std::make_shared<Host::Template>(
        nlohmann::json{{"name", "Bare"}, {"components", {{{"type", "DamageText_Scavenge"}}}}});
    auto* text = Host::Instantiate(*bare)->GetComponent<DamageText_Scavenge>();
    EXPECT_TRUE(logs().Contains("DamageText_Scavenge: the number's text is not assigned.", LogType::Error));
    EXPECT_FALSE(text->enabled());
    // The target is 7 up, so a number that had been placed in spite of its missing text would
    // leave the origin.
    text->ShowDamage(5, Target({0, 7, 0}));
    EXPECT_EQ(text->transform()->position(), Vector3());
}

// --- One-way burn -------------------------------------------------------------------------------

// Frames of 1/8 s: the delay and the burn's steps add up exactly.
class BurnTest : public Host::Testing::Stepped<Host::Testing::HostFixture, 0.125f> {
protected:
    Host::MeshRenderer* Burning(const std::string& name = "Log") {
        // The renderer goes on before the controller, so it is there when the controller looks for
        // it.
        auto* r = Create(name)->AddComponent<Host::MeshRenderer>();
        r->gameObject()->AddComponent<OneWayBurnController>();
        return r;
    }
    // Returns the values the renderer holds at the moment of the call; a block read earlier
    // doesn't follow the burn, so the tests read it anew after stepping.
    static Host::MaterialPropertyBlock Block(const Host::Renderer* r) {
        Host::MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        return b;
    }
};

TEST_F(BurnTest, TheBurnStartsAfterItsDelayAndEndsJustPastFull) {
    Host::MeshRenderer* r = Burning();
    Step();  // the first frame: the delay starts
    Step(7);
    // 7 frames are 0.875 s of the 1 s delay, and until it is over the property must be absent, not
    // merely zero.
    EXPECT_FALSE(Block(r).HasProperty("_BurnAmount"));
    Step();  // 1 s after the first frame
    // The frame that ends the delay already counts as the first of the burn: 1.1 * 0.125 / 5 =
    // 0.0275.
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_BurnAmount"), 1.1f * 0.125f / 5);
    // With that first frame these make 20, or 2.5 s: half of the 5 s, so half of 1.1.
    Step(19);  // 2.5 s into the burn
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_BurnAmount"), 0.55f);
    Step(20);  // 5 s of burn counted
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_BurnAmount"), 1.1f);
    // Two more seconds show that the amount stays at its end value and neither grows nor starts
    // over.
    Step(16);
    EXPECT_FLOAT_EQ(Block(r).GetFloat("_BurnAmount"), 1.1f);
}

TEST_F(BurnTest, CopiesGetTheirOwnNoiseAndAnObjectWithoutRendererNeverBurns) {
    // Read without a single step, so the offset has to be set as soon as the controller is added,
    // well before the burn begins.
    const Host::Vector4 a = Block(Burning("A")).GetVector("_NoiseOffset");
    const Host::Vector4 b = Block(Burning("B")).GetVector("_NoiseOffset");
    EXPECT_NE(a, b);
    for (const Host::Vector4& v : {a, b}) {
        EXPECT_GE(v.x, 0);
        EXPECT_LE(v.x, 100);
        EXPECT_GE(v.y, 0);
        EXPECT_LE(v.y, 100);
        EXPECT_EQ(v.z, 0);
        EXPECT_EQ(v.w, 0);
    }

    Create("Empty")->AddComponent<OneWayBurnController>();
    // 10 s is longer than the delay and the burn together, so an error repeated on each frame or
    // at the burn's start would raise the count above one.
    Step(80);
    EXPECT_EQ(logs().Count("OneWayBurnController: 未找到 Renderer 组件！", LogType::Error), 1);
}

}  // namespace
