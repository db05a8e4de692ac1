// The statue's upgrade zone (when its volume is open, which view the hero's entry opens, the
// level-up end, the outline frame's pulses) and the statue's shield bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Effect/AthenaShieldEffect.h"
#include "game/Script/Game/Map/AthenaUpgrade.h"
#include "game/Script/Game/UI/UI_AthenaFix.h"
#include "game/Script/Game/UI/UI_AthenaUpGrade.h"
#include "game/Script/Game/UI/UI_AthenaUpgradeSuccess.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/tests/ZoneFixture.h"
#include "host/effects/ParticleSystem.h"
#include "host/loop/Time.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"

namespace {

using GameTest::AddConfigured;
using GameTest::ZoneFixture;
using TaskType = Brask::GameEnum::TaskType;
using Type = Unit::UnitType;
constexpr int kStatue = 21000;
constexpr int kOtherActor = 77;

// Builds the statue with its zone on top of ZoneFixture. A test picks the current task through
// CurrentTask(), which helps decide whether the zone's volume is open, and then walks the player
// in and out. `chain`, `statue` and `frame` stay null until the helpers fill them.
class StatueZoneTest : public ZoneFixture {
protected:
    // Statue rows of levels 1 to `maxLevel` in the Building table.
    void StatueLevels(int maxLevel) {
        // Some tests set the Building table before any task exists; an empty task list creates
        // `data`, which the lines below dereference.
        if (!data) SetTasks({});
        auto table = std::make_shared<BuildingExcelData>();
        table->items.emplace();
        for (int level = 1; level <= maxLevel; ++level) {
            BuildingExcelItem row;
            // Level 2, for instance, becomes row 21002 with 200 health, the figure the level-up
            // test reads back from the attribute.
            row.ID = kStatue + level;
            row.Building_Type = 2;
            row.Building_Level = level;
            row.Building_HP = 100 * level;
            table->items->push_back(row);
        }
        data->SetBuildingExcelData(table);
        data->InitTables();
    }
    // A chain whose one (never finishing) task has `id` and `type`, replacing the chain before.
    void CurrentTask(int id, TaskType type) {
        if (chain) world().Destroy(chain->gameObject());
        SetTasks({Row(id, static_cast<int>(type), kOtherActor, 5)});
        chain = Chain();
    }
    // The statue at the origin with its zone, three models, an effect and the outline frame whose
    // material is `frameMaterial` (none: no renderer).
    AthenaUpgrade* Statue(std::shared_ptr<Host::Material> frameMaterial = nullptr) {
        frame = Create("Frame")->transform();
        // A rest scale of 2 instead of 1 lets the pulse checks tell a return to the recorded scale
        // from a reset to 1.
        frame->SetLocalScale({2, 2, 2});
        AthenaUpgrade* zone = nullptr;
        MakeUnit(Type::Athena, [&](Host::GameObject& g) {
            AddAttribute(g, 100);
            AddAnimator(g);
            statue = g.AddComponent<AthenaBehaviour>();
            Volume(g);
            zone = g.AddComponent<AthenaUpgrade>();
            zone->_collider = g.GetComponent<Host::Collider>();
            for (int level = 0; level < 3; ++level)
                zone->_athenaList.emplace_back(Create("Model" + std::to_string(level)));
            Host::GameObject* fx = Create("LevelUpFx");
            zone->_particleSystem = fx->AddComponent<Host::ParticleSystem>();
            fx->SetActive(false);
            zone->_outlineFrame = frame;
            if (frameMaterial) {
                auto* r = frame->gameObject()->AddComponent<Host::MeshRenderer>();
                r->SetSharedMaterial(frameMaterial);
                zone->_outlineRenderer = r;
            }
        })->SetID(kStatue);
        Step();
        return zone;
    }
    std::vector<bool> Models(AthenaUpgrade* zone) {
        std::vector<bool> shown;
        for (const auto& m : zone->_athenaList) shown.push_back(m->activeSelf());
        return shown;
    }

    TaskManger* chain = nullptr;
    AthenaBehaviour* statue = nullptr;
    Host::Transform* frame = nullptr;
};

TEST_F(StatueZoneTest, TheVolumeIsOpenPastTaskTwentyWhileTheStatueDoesNotDefend) {
    AthenaUpgrade* zone = Statue();
    struct Case {
        int taskId;
        bool defending;
        bool open;
    };
    // The cases share one zone, so the volume has to close again as well as open: task 20 keeps it
    // shut, 21 opens it, and defending shuts it while the task stays 21.
    const Case cases[] = {{20, false, false}, {21, false, true}, {21, true, false}, {20, true, false}};
    for (const Case& c : cases) {
        CurrentTask(c.taskId, TaskType::Repair);
        if (c.defending)
            statue->EnterDefendState();
        else
            statue->ExitDefendState();
        Step();
        EXPECT_EQ(zone->_collider->enabled(), c.open) << "task " << c.taskId << (c.defending ? " defending" : "");
    }
}

TEST_F(StatueZoneTest, EnteringOpensTheViewOfTheLevelDuringARepairOrUpgradeTaskAndLeavingClosesIt) {
    StatueLevels(3);
    AthenaUpgrade* zone = Statue();
    EXPECT_EQ(zone->MaxAthenaLevel(), 3);
    struct Case {
        int level;
        TaskType type;
        const char* view;  // null: none opens
    };
    // Level 0 leads to the fix view for either task type, levels 1 and 2 to the upgrade view. The
    // Destroy task opens nothing, and neither does level 3, which equals MaxAthenaLevel() for the
    // three rows set above.
    const Case cases[] = {{0, TaskType::Repair, "AthenaFix"},     {0, TaskType::AthenaUpgrade, "AthenaFix"},
                          {0, TaskType::Destroy, nullptr},        {1, TaskType::AthenaUpgrade, "AthenaUpGrade"},
                          {2, TaskType::Repair, "AthenaUpGrade"}, {3, TaskType::AthenaUpgrade, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", task type " + std::to_string(static_cast<int>(c.type)));
        player->SetAthenaLevel(c.level);
        CurrentTask(21, c.type);
        WalkTo({});
        if (!c.view) {
            EXPECT_EQ(zone->AthenaUI(), nullptr);
            EXPECT_EQ(Views().OpenedCount(), 0u);
        } else {
            ASSERT_NE(zone->AthenaUI(), nullptr);
            EXPECT_EQ(Views().GetOpenView(c.view), zone->AthenaUI());
            if (c.level == 0) {
                auto* fix = Open<UI_AthenaFix>("AthenaFix");
                ASSERT_NE(fix, nullptr);
                EXPECT_EQ(fix->ProRoot.Get(), zone->gameObject());
            } else {
                auto* upgrade = Open<UI_AthenaUpGrade>("AthenaUpGrade");
                ASSERT_NE(upgrade, nullptr);
                EXPECT_EQ(upgrade->AthenaLevel(), c.level);
            }
        }
        // The frame pulses whatever opens.
        EXPECT_TRUE(zone->OutlineFrame().IsFrameAnimating());
        Leave();
        Step();
        EXPECT_EQ(zone->AthenaUI(), nullptr);
        EXPECT_EQ(Views().OpenedCount(), 0u);
        // Lets the frame's exit pulse run out, so IsFrameAnimating() in the next case can only
        // come from that case's entry.
        StepSeconds(0.5f);
    }
}

TEST_F(StatueZoneTest, TheLevelUpEndRaisesTheLevelWithItsModelWorkshopsMarkAndFromLevelTwoTheResultView) {
    StatueLevels(3);
    std::vector<Unit*> workshops;
    // The workshops exist before the statue does, so the zone can hide them by the end of its
    // first frame while the level is 0.
    for (const int id : AthenaUpgrade::WorkshopIds) workshops.push_back(Actor(id, Type::Object, {}, "Workshop"));
    AthenaUpgrade* zone = Statue();
    for (Unit* w : workshops) EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_EQ(Models(zone), (std::vector<bool>{true, false, false}));

    // One event does the whole level-up: it raises the player's level, and the model, health and
    // result view follow from the new value, 1 here and 2 on the second raise.
    Raise("AthenaLevelUpEnd");
    EXPECT_EQ(player->AthenaLevel(), 1);
    for (Unit* w : workshops) EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_TRUE(Counters().IsTriggered(static_cast<int>(TaskType::Repair), kStatue));
    EXPECT_FALSE(Views().IsViewOpen("AthenaUpgradeSucess"));
    EXPECT_EQ(Models(zone), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(zone->_particleSystem->gameObject()->activeSelf());
    EXPECT_EQ(statue->Unit()->attribute->HealthMax(), 100);  // the Building row of level 1
    EXPECT_EQ(raised, (std::vector<std::string>{"OnAthenaStatueUpgraded", "UpdateSkillBar"}));
    EXPECT_TRUE(logs().Contains("雅典娜升级完成，当前等级: 1"));

    // Without the clear the second comparison would also hold the two events of the first
    // level-up.
    raised.clear();
    Raise("AthenaLevelUpEnd");
    EXPECT_EQ(player->AthenaLevel(), 2);
    EXPECT_EQ(raised, (std::vector<std::string>{"OnAthenaStatueUpgraded", "ShowSkillBarAnimation", "UpdateSkillBar"}));
    auto* success = Open<UI_AthenaUpgradeSuccess>("AthenaUpgradeSucess");
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->AthenaLevel(), 2);
    EXPECT_EQ(Models(zone), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(statue->Unit()->attribute->HealthMax(), 200);

    // The statue's progress object shows on its event and keeps over the statue.
    Host::GameObject* progress = Create("Progress");
    progress->SetActive(false);
    // Assigned to a zone that is already running, so the field has to be read when the event
    // arrives and not once at the start.
    zone->_athenaUpGradeProgressUI = progress;
    EventData time;
    time.AddParameter("time", 3.0f);
    Raise("ShowAthenaLevelUpCountDown", &time);
    EXPECT_TRUE(progress->activeSelf());
    // The handler needs the "time" parameter; its absence comes out of Raise as an exception and
    // is not replaced by a default.
    EventData none;
    EXPECT_THROW(Raise("ShowAthenaLevelUpCountDown", &none), EventParameterNotFound);
}

TEST_F(StatueZoneTest, TheFrameFlashesItsBaseColourAndSkipsTheExitPulseWhileTheEnterPulsePlays) {
    auto material = std::make_shared<Host::Material>("Dashed");
    const Host::Color rest{0.2f, 0.3f, 0.4f, 1};
    material->SetColor("_BaseColor", rest);
    // Task 21 opens the volume; with no such task the walk below would trigger nothing.
    CurrentTask(21, TaskType::Repair);
    AthenaUpgrade* zone = Statue(material);
    const ZoneOutlineFrame& f = zone->OutlineFrame();
    ASSERT_NE(f.OutlineMaterial(), nullptr);
    EXPECT_NE(f.OutlineMaterial(), material);  // the zone's own copy
    // The copy takes the place of the shared material on the renderer, so the pulse recolours the
    // copy and leaves the material handed in alone.
    EXPECT_EQ(frame->gameObject()->GetComponent<Host::MeshRenderer>()->sharedMaterial(), f.OutlineMaterial());
    EXPECT_EQ(f.OriginalFrameColor(), rest);
    EXPECT_TRUE(logs().Contains("雅典娜虚线框初始化 - 材质: Dashed"));

    WalkTo({});
    // The enter pulse shrinks the frame below its rest scale and brightens the colour; the exit
    // pulse further down goes above the rest scale.
    EXPECT_LT(frame->localScale().x, 2);
    EXPECT_GT(f.OutlineMaterial()->GetColor("_BaseColor").g, rest.g);
    EXPECT_TRUE(logs().Contains("雅典娜开始颜色闪烁动画 - 使用_BaseColor"));
    Leave();  // within 0.3 s: no exit pulse
    EXPECT_FALSE(logs().Contains("雅典娜开始退出颜色动画"));
    StepSeconds(0.5f);
    EXPECT_FALSE(f.IsFrameAnimating());
    EXPECT_EQ(frame->localScale(), (Host::Vector3{2, 2, 2}));
    EXPECT_EQ(f.OutlineMaterial()->GetColor("_BaseColor"), rest);

    WalkTo({});
    // This time the enter pulse has ended before the hero leaves, so the exit pulse does play.
    StepSeconds(0.5f);
    Leave();
    EXPECT_GT(frame->localScale().x, 2);
    EXPECT_TRUE(logs().Contains("雅典娜开始退出颜色动画 - 使用_BaseColor"));
    StepSeconds(0.5f);
    EXPECT_EQ(frame->localScale(), (Host::Vector3{2, 2, 2}));
    EXPECT_EQ(f.OutlineMaterial()->GetColor("_BaseColor"), rest);
}

TEST_F(StatueZoneTest, AFrameMaterialWithoutAColourPulsesInScaleOnlyFromWhite) {
    auto material = std::make_shared<Host::Material>();
    material->SetShaderName("Plain");
    // The material gets a property, but none that holds a colour, so the zone falls back to white
    // as its rest colour.
    material->SetFloat("_Width", 1);
    CurrentTask(21, TaskType::Repair);
    AthenaUpgrade* zone = Statue(material);
    EXPECT_EQ(zone->OutlineFrame().OriginalFrameColor(), Host::Color::white());
    WalkTo({});
    EXPECT_LT(frame->localScale().x, 2);
    EXPECT_FALSE(logs().Contains("开始颜色闪烁动画"));
    EXPECT_FALSE(zone->OutlineFrame().OutlineMaterial()->HasProperty("_Color"));
    StepSeconds(0.5f);
    EXPECT_EQ(frame->localScale(), (Host::Vector3{2, 2, 2}));
}

// ---- the shield ----

class ShieldTest : public ZoneFixture {
protected:
    // The bubble rests at scale 2, so the checks multiply or divide by 2 to get the effect's own
    // factor. `template_` is kept to show that the effect works on its own material instance.
    AthenaShieldEffect* Shield() {
        template_ = std::make_shared<Host::Material>("Bubble");
        return AddConfigured<AthenaShieldEffect>(world(), "Shield", [&](AthenaShieldEffect& s) {
            s.transform()->SetLocalScale({2, 2, 2});
            s._shieldMaterial = template_;
            s._shieldRenderer = s.gameObject()->AddComponent<Host::MeshRenderer>();
        });
    }
    static float Alpha(const AthenaShieldEffect* s) { return s->InstanceMaterial()->color().a; }
    std::shared_ptr<Host::Material> template_;
};

TEST_F(ShieldTest, TheBubbleAppearsToItsOpacityThenPulsesAroundItsSize) {
    AthenaShieldEffect* shield = Shield();
    Step();
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    EXPECT_NE(shield->InstanceMaterial(), template_);
    shield->PlayShieldAppear();
    Step(2);
    EXPECT_NEAR(shield->transform()->localScale().x, 2 * 0.6f, 1e-4);  // the appear's scale wins over the pulse
    // Opacity is the progress 0.6 times the target alpha 0.6, that is 0.36; three frames later the
    // progress is 1 and the full 0.6 is reached.
    EXPECT_NEAR(Alpha(shield), 0.6f * 0.6f, 1e-4);
    Step(3);
    EXPECT_NEAR(Alpha(shield), 0.6f, 1e-5);
    // Sampled over more than a period: between 0.9 and 1.1 of the size, peaks about pi seconds apart.
    float low = 10, high = 0;
    std::vector<float> peaks;
    float before = 0, last = 0;
    // 70 frames of 0.1 s make 7 s, enough for two full periods of about 3.14 s and therefore two
    // peaks.
    for (int i = 0; i < 70; ++i) {
        Step();
        const float s = shield->transform()->localScale().x / 2;
        low = std::min(low, s);
        high = std::max(high, s);
        // A peak is recognised one frame late, when the next sample no longer rises, hence the 0.1
        // s taken off. The first two rounds are skipped because `before` still holds an initial
        // zero: at i = 1 the step from 0 to the first sample would look like a rise.
        if (i >= 2 && last > before && last >= s) peaks.push_back(Host::Time::time() - 0.1f);
        before = last;
        last = s;
    }
    EXPECT_NEAR(low, 0.9f, 0.005f);
    EXPECT_NEAR(high, 1.1f, 0.005f);
    ASSERT_GE(peaks.size(), 2u);
    // Peak times fall on 0.1 s frames, so the distance can differ from the period by up to one
    // frame; 0.15 allows for that.
    EXPECT_NEAR(peaks[1] - peaks[0], 3.14f, 0.15f);
    EXPECT_NEAR(Alpha(shield), 0.6f, 1e-5);
}

TEST_F(ShieldTest, TheAlphaIsClampedAndADisappearDuringTheAppearHidesAtItsOwnEnd) {
    AthenaShieldEffect* shield = Shield();
    Step();
    shield->PlayShieldDisappear();  // not up: nothing
    shield->SetShieldAlpha(1.5f);
    EXPECT_EQ(shield->ShieldAlpha(), 1);
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    // The appear now takes 1 s and is still unfinished at the last visibility check, 0.8 s in, so
    // only the disappear can have hidden the bubble.
    shield->_appearDuration = 1;
    shield->PlayShieldAppear();
    Step(2);
    shield->PlayShieldDisappear();
    // IsActive() drops at once, while the object stays up until the disappear is done: still there
    // after 0.4 s, gone after 0.6 s.
    EXPECT_FALSE(shield->IsActive());
    Step(4);
    EXPECT_TRUE(shield->gameObject()->activeSelf());
    Step(2);
    EXPECT_FALSE(shield->gameObject()->activeSelf());  // 0.5 s after the disappear, the appear not done
    shield->SetShieldAlpha(0.3f);
    EXPECT_EQ(shield->ShieldAlpha(), 0.3f);
}

}  // namespace
