// The screens where gathered materials are spent, on the map zones' scene: the forge's exchange
// choice and its confirmation to the workshop, the countdown with its reports and the exchange it
// ends with, the tool and weapon level-up view, and the seal's gem sockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Map/AthenaUpgrade.h"
#include "game/Script/Game/Map/Gate.h"
#include "game/Script/Game/Map/Unseal.h"
#include "game/Script/Game/Map/WorkshopUpgrade.h"
#include "game/Script/Game/UI/HandTip.h"
#include "game/Script/Game/UI/ItemDropController.h"
#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_AthenaFix.h"
#include "game/Script/Game/UI/UI_AthenaHealthBar.h"
#include "game/Script/Game/UI/UI_AthenaInfo.h"
#include "game/Script/Game/UI/UI_AthenaUpGrade.h"
#include "game/Script/Game/UI/UI_AthenaUpGradeItem.h"
#include "game/Script/Game/UI/UI_AthenaUpgradeSuccess.h"
#include "game/Script/Game/UI/UI_Exchange.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/UI/UI_Repair.h"
#include "game/Script/Game/UI/UI_RepairItem.h"
#include "game/Script/Game/UI/UI_Unseal.h"
#include "game/Script/Game/UI/UI_WorkshopLevelUp.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeProgress.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeSuccess.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeSuccessItem.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/ZoneFixture.h"
#include "host/anim/Animation.h"
#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/physics/Collider.h"
#include "host/scene/Instantiate.h"
#include "host/storage/Folders.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"

namespace {

using GameTest::ZoneFixture;
using Kind = Brask::GameEnum::WorkshopType;
using ResourceId = Brask::GameEnum::ResourceId;
using Type = Unit::UnitType;
// The id given to the workshop unit. It travels as "actorId" in the countdown events, and a
// countdown started with another id does not run.
constexpr int kForge = 30003;

// Base of the other fixtures here as well. The pointers at the end belong to the view built last:
// each call of Exchange or CountDown replaces them, so a test holding two views reads the parts of
// the newer one.
class MaterialScreensTest : public ZoneFixture {
protected:
    int Have(ResourceId id) { return player->resourceManager.GetResourceById(id)->amount; }
    // Takes a difference, not a total; a negative amount spends. Tests that need an exact stock
    // pass the wanted amount minus Have(id): with 10 stored and 3 wanted, that is -7.
    void Gain(ResourceId id, int amount) { player->resourceManager.ChangeResource(id, amount, false); }
    Unit* ForgeUnit() {
        Unit* unit = MakeUnit(Type::Object, [](Host::GameObject& g) {
            Volume(g);
            auto* zone = g.AddComponent<WorkshopUpgrade>();
            zone->_workshopType = Kind::Exchange;
            zone->_root = &g;
        });
        // The id is set before the frame runs, so anything the zone does in that frame already
        // sees it.
        unit->SetID(kForge);
        Step();
        return unit;
    }
    // An exchange view with its counts, slider and button, bound as the forge binds it.
    UI_Exchange* Exchange(Unit* unit) {
        Host::GameObject* g = Create("Forge");
        // Kept inactive until its fields are bound, so the view never becomes active with null
        // parts. InitializeExchange comes last because it draws into them.
        g->SetActive(false);
        source = Create("Source")->AddComponent<Host::Text>();
        target = Create("Target")->AddComponent<Host::Text>();
        slider = Create("Slider")->AddComponent<Host::Slider>();
        confirm = Create("Confirm")->AddComponent<Host::Button>();
        auto* view = g->AddComponent<UI_Exchange>();
        view->_exchangeItemCount = source;
        view->_targetItemCount = target;
        view->_exchangeSlider = slider;
        view->_confirmButton = confirm;
        g->SetActive(true);
        // The 4 is the iron price of one copper: with 10 iron stored the maximum is 2 and the view
        // shows a cost of 8.
        view->InitializeExchange(ResourceId::Iron, ResourceId::Copper, 4, unit, 3, true);
        return view;
    }
    // A countdown view with its text, bar, button and progress part, started as the zone starts it.
    UI_WorkshopUpgradeProgress* CountDown(float time, int id, int type, int cost, int amount) {
        Host::GameObject* g = Create("Progress");
        // Same order as for the exchange view: fields first, then activation, then the start of
        // the countdown, which writes to the text and the bar.
        g->SetActive(false);
        clock = Create("Time")->AddComponent<Host::Text>();
        bar = Create("Bar")->AddComponent<Host::Image>();
        done = Create("Done")->AddComponent<Host::Button>();
        running = Create("Running");
        auto* view = g->AddComponent<UI_WorkshopUpgradeProgress>();
        view->timeText = clock;
        view->slider = bar;
        view->levelUpBtn = done;
        view->proRoot = running;
        g->SetActive(true);
        view->LevelUpCountDown(time, id, type, cost, amount);
        return view;
    }
    std::vector<int> Drops() {
        std::vector<int> carried;
        // The amounts are returned in the order the world lists the drops, unsorted, so a
        // comparison with this list fixes the order of the shares too.
        for (auto* drop : world().FindObjectsOfType<ItemDropController>())
            carried.push_back(drop->DroppedResource().amount);
        return carried;
    }
    // "source target colour slider-on confirm-on".
    std::string Drawn() {
        // The green channel alone tells the two colours apart: red has none of it, white has it in
        // full.
        const bool red = source->color().g == 0;
        return source->text() + " " + target->text() + (red ? " red" : " white") +
               (slider->interactable() ? " on" : " off") + (confirm->interactable() ? " on" : " off");
    }
    Host::Text* source = nullptr;
    Host::Text* target = nullptr;
    Host::Slider* slider = nullptr;
    Host::Button* confirm = nullptr;
    Host::Text* clock = nullptr;
    Host::Image* bar = nullptr;
    Host::Button* done = nullptr;
    Host::GameObject* running = nullptr;
};

TEST_F(MaterialScreensTest, TheExchangeChoiceFollowsTheStoredIron) {
    struct Case {
        int iron;
        int max;
        std::string drawn;
    };
    // At 4 iron a copper, 10 iron allow 2 and show their cost of 8. With 3 or 0 iron the maximum
    // is 0, yet the view shows the price of a single copper, "4 1", in red with slider and button
    // off, so the player still sees what is needed.
    for (const Case& c :
         std::vector<Case>{{10, 2, "8 2 white on on"}, {3, 0, "4 1 red off off"}, {0, 0, "4 1 red off off"}}) {
        SCOPED_TRACE(c.iron);
        Gain(ResourceId::Iron, c.iron - Have(ResourceId::Iron));
        UI_Exchange* view = Exchange(nullptr);
        EXPECT_EQ(view->GetMaxExchangeAmount(), c.max);
        EXPECT_EQ(view->GetCurrentExchangeAmount(), c.max);
        EXPECT_EQ(slider->maxValue(), static_cast<float>(c.max));
        EXPECT_EQ(Drawn(), c.drawn);
        // The old view is destroyed and a frame run before the next case changes the iron, so just
        // one exchange view is there to react to it.
        view->gameObject()->world().Destroy(view->gameObject());
        Step();
    }

    // Gaining iron while open raises the maximum and the preselected choice; copper changes nothing.
    Gain(ResourceId::Iron, 5 - Have(ResourceId::Iron));
    UI_Exchange* view = Exchange(nullptr);
    EXPECT_EQ(view->GetMaxExchangeAmount(), 1);
    // 5 + 12 = 17 iron, and 17 / 4 leaves four whole lots costing 16. The odd iron stays out of
    // the cost shown.
    Gain(ResourceId::Iron, 12);
    EXPECT_EQ(view->GetMaxExchangeAmount(), 4);
    EXPECT_EQ(Drawn(), "16 4 white on on");
    // The choice is lowered below the maximum first. Had it stayed at 4, a copper gain that
    // wrongly selected the maximum again would go unnoticed.
    view->SetExchangeAmount(1);
    Gain(ResourceId::Copper, 3);
    EXPECT_EQ(view->GetCurrentExchangeAmount(), 1);

    // The slider rounds halves to the even neighbour; amounts set in code are clamped.
    for (const auto& [value, amount] : std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}, {0.4f, 0}}) {
        // The three values lie within the maximum of 4, so rounding alone decides the result. 0.4
        // comes last and leaves 0 chosen, which the check after the loop relies on.
        slider->SetValue(value);
        EXPECT_EQ(view->GetCurrentExchangeAmount(), amount) << value;
    }
    EXPECT_FALSE(confirm->interactable());  // nothing chosen
    view->SetExchangeAmount(9);
    EXPECT_EQ(view->GetCurrentExchangeAmount(), 4);
    // The minimum is one copper, not zero, so the confirm button is on again.
    view->SelectMinAmount();
    EXPECT_EQ(Drawn(), "4 1 white on on");

    // The quick operations only select: the store stays as it is.
    view->QuickExchangeAmount(2);
    view->QuickExchangeMaxAmount();
    view->QuickExchangeAmount(5);
    // 17 is the 5 and 12 gained above, untouched by the three quick calls. The last of them asked
    // for 5, one more than the iron covers, and ended at 4.
    EXPECT_EQ(Have(ResourceId::Iron), 17);
    EXPECT_EQ(view->GetCurrentExchangeAmount(), 4);
}

// Records the patchable operations and stands in for one of them, doing nothing in its place.
class StandIn : public GameTest::CallRecorder {
public:
    explicit StandIn(int number) : number_(number) {}
    // Recording comes first, so the replaced number is listed as well. A filled optional, even one
    // holding an empty value, counts as the call's result and keeps the real operation from
    // running; nullopt lets it run.
    std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any> args) override {
        CallRecorder::CallPatch(number, args);
        if (number == number_) return Host::Any{};
        return std::nullopt;
    }

private:
    int number_;
};

TEST_F(MaterialScreensTest, TappingTheIronIconDoesNothingWhileIronSufficesAndPreviewsAnIronNodeWhenShort) {
    SetTasks({});
    Unit* node = MakeUnit(Type::Resource, [](Host::GameObject& g) { g.AddComponent<ResourceBehavicour>(); }, "Ore");
    node->transform()->SetPosition({20, 0, 0});
    Step();
    node->GetComponent<ResourceBehavicour>()->SetResourceId(ResourceId::Iron);
    // The HUD the view asks for the preview (kept inactive: only its services are used).
    Host::GameObject* hud = Create("HUD");
    hud->SetActive(false);
    hud->AddComponent<UI_InGame>();
    Views().scence = hud;
    // The price of one copper is 4, so 4 iron is the border case: just enough, no preview. At 3
    // the tap asks for exactly one.
    for (const auto& [iron, previews] : std::vector<std::pair<int, std::size_t>>{{10, 0}, {4, 0}, {3, 1}}) {
        SCOPED_TRACE(iron);
        Gain(ResourceId::Iron, iron - Have(ResourceId::Iron));
        UI_Exchange* view = Exchange(nullptr);
        StandIn calls(Brask::HotFix::PatchNo::UI_InGame_PreviewCameraFocus);  // the scene has no rig
        view->OnClickExchangeIcon();
        // The request is counted through the recorder, which also keeps the preview itself from
        // running. The check is about whether the HUD was asked, not about camera movement.
        EXPECT_EQ(calls.Only({Brask::HotFix::PatchNo::UI_InGame_PreviewCameraFocus}).size(), previews);
        view->gameObject()->world().Destroy(view->gameObject());
        Step();
    }
}

TEST_F(MaterialScreensTest, ConfirmingAsksTheForgeForItsCountdownAndClosesWithTheStoreUnchanged) {
    ForgeUnit();
    Gain(ResourceId::Iron, 10);
    WalkTo({});
    auto* view = Open<UI_Exchange>("Forge");
    ASSERT_NE(view, nullptr);
    // A Ref can still be asked whether its object lives after it was destroyed. The raw view
    // pointer must not be used past that point, so the Ref is taken while the view is open.
    Host::Ref<Host::GameObject> g(view->gameObject());
    EXPECT_EQ(view->GetMaxExchangeAmount(), 2);
    view->OnConfirmButtonClicked();  // the forge's view has no slider: nothing chosen, it stays
    EXPECT_EQ(Views().GetOpenView("ForgeProgress"), nullptr);
    // The handler is called directly in place of a slider. Two copper at 4 iron each give the cost
    // of 8 that the countdown view is expected to carry.
    view->OnSliderValueChanged(2);
    view->OnConfirmButtonClicked();
    auto* countDown = Open<UI_WorkshopUpgradeProgress>("ForgeProgress");
    ASSERT_NE(countDown, nullptr);
    EXPECT_FLOAT_EQ(countDown->Time(), 6);
    EXPECT_EQ(countDown->ActorId(), kForge);
    EXPECT_EQ(countDown->WorkshopType(), 3);
    EXPECT_EQ(countDown->ExchangeCost(), 8);
    EXPECT_EQ(countDown->ExchangeAmount(), 2);
    Step();
    EXPECT_FALSE(Host::IsAlive(g));
    // Confirming hands cost and amount to the countdown and takes nothing yet. Payment belongs to
    // the end of the exchange, where the stock is looked at again.
    EXPECT_EQ(Have(ResourceId::Iron), 10);
    EXPECT_EQ(Have(ResourceId::Copper), 0);
}

TEST_F(MaterialScreensTest, TheCountdownShowsWhatIsLeftReportsItAboutOnceASecondAndStandsStillWhilePaused) {
    Unit* unit = ForgeUnit();
    auto* zone = unit->gameObject()->GetComponent<WorkshopUpgrade>();
    UI_WorkshopUpgradeProgress* view = CountDown(125, kForge, 1, 0, 0);
    EXPECT_EQ(clock->text(), "00:02:05");
    // The zone keeps its own copy of the remaining time, which already holds the full 125 s once
    // the countdown has been started.
    EXPECT_FLOAT_EQ(zone->levelUpTime, 125);
    EXPECT_FALSE(done->gameObject()->activeSelf());
    // 30 frames of 0.1 s are 3 s, so 125 falls to 122 and the bar fills to 3/125 = 0.024. The
    // view's own time is held to 0.05 s; the zone's copy changes only with the periodic reports
    // and may lag, hence the wider 0.35.
    Step(30, 0.1f);
    EXPECT_NEAR(zone->levelUpTime, 122, 0.35f);
    EXPECT_NEAR(view->Time(), 122, 0.05f);
    EXPECT_NEAR(bar->fillAmount(), 3.0f / 125, 0.001f);
    // The time scale is global and outlives this view, so it has to go back to 1 before the
    // countdown can be run out. The 50 frames in between would take 5 s off an unpaused countdown.
    Host::Time::SetTimeScale(0);
    const std::string paused = clock->text();
    Step(50, 0.1f);
    EXPECT_EQ(clock->text(), paused);
    EXPECT_NEAR(view->Time(), 122, 0.05f);
    Host::Time::SetTimeScale(1);
    // 130 s, more than the 122 still left, so the end is passed with room for rounding over many
    // small frames.
    Step(1300, 0.1f);
    EXPECT_TRUE(view->IsLevelUp());
    EXPECT_EQ(zone->levelUpTime, 0);
    EXPECT_TRUE(zone->isLevelUp);
    EXPECT_TRUE(done->gameObject()->activeSelf());
    EXPECT_FALSE(running->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);

    // Another actor id starts nothing.
    UI_WorkshopUpgradeProgress* stray = CountDown(5, kForge + 7, 1, 0, 0);
    // 10 s would be plenty for a countdown of 5. The clock pointer now belongs to this second
    // view, so the empty text shows that it never drew a time.
    Step(100, 0.1f);
    EXPECT_FALSE(stray->IsLevelUp());
    EXPECT_EQ(clock->text(), "");
}

TEST_F(MaterialScreensTest, TheExchangeEndPaysOnlyTheIronStoredAndGrantsTheCopperItCovers) {
    struct Case {
        const char* name;
        int iron, cost, amount;
        int ironAfter, copper;
        std::vector<int> drops;
    };
    // One lot costs cost / amount, here 4 iron. Nine copper travel in six drops: one each, and the
    // remaining three go to the first drops, giving 2, 2, 2, 1, 1, 1. With 5 iron left of a cost
    // of 8, one lot is made and 1 iron stays; with 3 iron not even one lot is covered, so nothing
    // is taken.
    const std::vector<Case> cases = {
        // The drops share the copper granted between them.
        {"two of two", 10, 8, 2, 2, 2, {1, 1}},
        {"nine: six drops sharing nine", 40, 36, 9, 4, 9, {2, 2, 2, 1, 1, 1}},
        // The iron was spent during the countdown: only the whole lots still stored are made.
        {"one lot left", 5, 8, 2, 1, 1, {1}},
        {"nothing left", 3, 8, 2, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart gives each case a fresh scene, so the drop template and the forge are set up
        // again after it.
        Restart();
        map->dropItem = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Drop"}, {"components", {{{"type", "ItemDropController"}}}}});
        ForgeUnit();
        Gain(ResourceId::Iron, c.iron - Have(ResourceId::Iron));
        // Saved amounts survive a restart, so copper and the exchange counter may still hold what
        // earlier cases added. Both are therefore compared as differences from here.
        const int copper = Have(ResourceId::Copper);
        const int counted = player->taskDataManager.GetExchangeAmount(ResourceId::Copper);
        // The event is raised directly instead of going through the exchange view, which would cap
        // the choice at the stored iron. This way the cost can exceed the stock, as if iron had
        // been spent while the countdown ran.
        EventData d;
        d.AddParameter("actorId", kForge);
        d.AddParameter("workshopType", 3);
        d.AddParameter("time", 1.0f);
        d.AddParameter("exchangeCost", c.cost);
        d.AddParameter("exchangeAmount", c.amount);
        Raise("ShowExchangeLevelUpCountDown", &d);
        auto* view = Open<UI_WorkshopUpgradeProgress>("ForgeProgress");
        ASSERT_NE(view, nullptr);
        Host::Ref<Host::GameObject> g(view->gameObject());
        // Both listeners write to one list, so the comparison below checks their order as well:
        // the end of the level-up is announced before its result is shown.
        std::vector<std::string> seen;
        EventManager::I()->StartListening("WorkshopLevelUpEnd",
                                          {this, "end", [&](EventData*) { seen.push_back("end"); }});
        EventManager::I()->StartListening("ShowWorkshopLevelUpRes",
                                          {this, "res", [&](EventData*) { seen.push_back("res"); }});
        // 2 s against a countdown of 1 s. The view must have finished before LevelUp is called.
        Step(20, 0.1f);
        EXPECT_TRUE(view->IsLevelUp());
        view->LevelUp();
        EXPECT_EQ(seen, (std::vector<std::string>{"end", "res"}));
        EXPECT_EQ(Have(ResourceId::Iron), c.ironAfter);
        EXPECT_EQ(Have(ResourceId::Copper) - copper, c.copper);
        // Read before another frame is run, while the drops still exist with their shares.
        EXPECT_EQ(Drops(), c.drops);
        EXPECT_EQ(player->taskDataManager.GetExchangeAmount(ResourceId::Copper) - counted, c.copper);
        Step();
        EXPECT_FALSE(Host::IsAlive(g));
    }
}

TEST_F(MaterialScreensTest, TheLevelUpViewListsTheNextLevelsMaterialsHonoursTheStatueAndPays) {
    SetTasks({});
    auto tools = std::make_shared<MC_ToolExcelData>();
    auto level = [](int id, int wood, int statue) {
        MC_ToolExcelItem row;
        row.ID = id;
        row.Level = id;
        row.Res1_ItemID = static_cast<int>(ResourceId::Wood);
        row.Res1_Num = wood;
        row.Time = 30 * id;
        row.Statue_Level = statue;
        return row;
    };
    // The rows differ so that the drawn line tells which was read: the 10 wood and the time of 30
    // * 3 = 90 s come from the row of level 3, the statue limit from the row of level 2, the
    // hammer's current level.
    tools->items = std::vector<MC_ToolExcelItem>{level(1, 0, 0), level(2, 5, 2), level(3, 10, 0)};
    data->SetMCToolExcelData(tools);
    // The tables are built from the data just set, so this has to follow SetMCToolExcelData and
    // come before a view asks for a row.
    data->InitTables();
    Unit* unit = ForgeUnit();
    player->SetHummerLv(2);
    Host::GameObject* root = Create("Rows");
    auto view = [&] {
        Host::GameObject* g = Create("ToolUpgrade");
        auto* v = g->AddComponent<UI_WorkshopLevelUp>();
        v->_levelUpBtn = Create("Button")->AddComponent<Host::Button>();
        v->_levelUpLimitText = Create("Limit")->AddComponent<Host::Text>();
        v->_tipsText = Create("Tips")->AddComponent<Host::Text>();
        v->_resListRoot = root;
        v->_resItemPrefab = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Row"}, {"components", {{{"type", "ResourceIcon"}}}}});
        // Init comes after the fields are bound because it fills the row list and sets the button.
        // The 1 is the workshop type that reappears in the countdown request further down.
        v->Init(unit, 1);
        return v;
    };
    // "rows text colour button-interactable button-shown limit-shown" of the wood row.
    auto drawn = [&](UI_WorkshopLevelUp* v) {
        std::string line = std::to_string(v->Requirements().size());
        if (Host::GameObject* row = v->Row(ResourceId::Wood)) {
            auto* slot = row->GetComponent<ResourceIcon>();
            // The row template has no text of its own, so one is attached here and the display is
            // updated again to write into it. Without a wood row, as at the highest level, the
            // line goes straight from the row count to the button.
            slot->numText = Create("Num")->AddComponent<Host::Text>();
            v->UpdateResourceDisplay(ResourceId::Wood);
            line += " " + slot->numText->text() + (slot->numText->color().g == 0 ? " red" : " white");
        }
        line += v->_levelUpBtn->interactable() ? " on" : " off";
        line += v->_levelUpBtn->gameObject()->activeSelf() ? " shown" : " hidden";
        line += v->_levelUpLimitText->gameObject()->activeSelf() ? " limited" : " free";
        return line;
    };

    // The statue is below the current row's Statue_Level 2: the limit shows, the button hides.
    Gain(ResourceId::Wood, 4);
    EXPECT_EQ(drawn(view()), "1 4/10 red off hidden limited");
    // Only the statue's level changes between the two views. The limit disappears and the button
    // is shown, but it stays off, since 4 wood do not cover 10.
    player->SetAthenaLevel(2);
    EXPECT_EQ(drawn(view()), "1 4/10 red off shown free");
    Gain(ResourceId::Wood, 6);
    UI_WorkshopLevelUp* ready = view();
    EXPECT_EQ(drawn(ready), "1 10/10 white on shown free");
    // With the hammer at 2 this answers 3: the view's current level is the one being bought, not
    // the one already held.
    EXPECT_EQ(ready->CurrentLevel(), 3);

    // Paying: the wood goes, the workshop is asked for the row's 90 s.
    std::vector<std::string> asked;
    // The listener turns the request into text, so actor, workshop type and time are compared in
    // one go.
    EventManager::I()->StartListening(
        "ShowLevelUpCountDown", {this, "ask", [&](EventData* d) {
                                     asked.push_back(std::to_string(d->GetParameter<int>("actorId")) + " " +
                                                     std::to_string(d->GetParameter<int>("workshopType")) + " " +
                                                     std::to_string(static_cast<int>(d->GetParameter<float>("time"))));
                                 }});
    ready->LevelUp();
    EXPECT_EQ(asked, std::vector<std::string>{"30003 1 90"});
    EXPECT_EQ(Have(ResourceId::Wood), 0);
    ready->LevelUp();  // short now: nothing
    EXPECT_EQ(asked.size(), 1u);

    // At the highest level: no rows and a button that is not interactable.
    player->SetHummerLv(3);
    // The table ends at level 3, so there is no next row and nothing is required. An empty list
    // must not count as all materials being present: the button is shown but off.
    EXPECT_EQ(drawn(view()), "0 off shown free");
}

TEST_F(MaterialScreensTest, TheResultViewShowsTheNewAttackAndLevelAndListsTheNodesOfTheHammerLevel) {
    SetTasks({});
    // Works for the tool and the weapon table alike, since both have the same members. The index
    // in the list serves as id and level, so the attack of level 3 is the fourth value.
    auto attacks = [](auto table, std::vector<int> values) {
        table->items.emplace();
        for (int level = 0; level < static_cast<int>(values.size()); ++level) {
            table->items->emplace_back();
            table->items->back().ID = table->items->back().Level = level;
            table->items->back().Attack = values[level];
        }
        return table;
    };
    data->SetMCToolExcelData(attacks(std::make_shared<MC_ToolExcelData>(), {1, 5, 9, 14}));
    data->SetMCWeaponExcelData(attacks(std::make_shared<MC_WeaponExcelData>(), {2, 20, 30, 45}));
    auto actors = std::make_shared<Res_ActorExcelData>();
    std::vector<Res_ActorExcelItem> nodes;
    // Levels repeat on purpose: hammer level 3 matches nodes 101 and 103, level 2 matches 102
    // alone, and 104 matches none of the cases.
    for (const auto& [id, level] : std::vector<std::pair<int, int>>{{101, 3}, {102, 2}, {103, 3}, {104, 1}}) {
        nodes.emplace_back();
        nodes.back().ID = id;
        nodes.back().Level = level;
    }
    actors->items = nodes;
    data->SetResActorExcelData(actors);
    data->InitTables();
    // The hero with his hammer: the nodes listed are those of the tool's hammer level.
    Unit* heroUnit = MakeUnit(Type::Player, [](Host::GameObject& g) { g.AddComponent<PlayerBehaviour>(); }, "Hero");
    auto* heroBehaviour = heroUnit->gameObject()->GetComponent<PlayerBehaviour>();
    map->player = heroBehaviour;
    Host::GameObject* hammer = CreateChild("Hammer", heroUnit->gameObject());
    hammer->AddComponent<Tool>()->_playerBehaviour = heroBehaviour;
    heroBehaviour->hummer = hammer;

    struct Case {
        const char* view;
        int hummer, weapon;
        std::string drawn;  // "old new level rows"
    };
    // Old and new attack are the values of the level below and the level reached: tool level 3
    // gives 9 and 14, weapon level 2 gives 20 and 30. The weapon case keeps the hammer at 3, so
    // its two rows show that the node list follows the hammer even when the weapon was upgraded.
    for (const Case& c : std::vector<Case>{{"ToolUpgradeSucess", 3, 1, "9 14 Level.3 2"},
                                           {"ToolUpgradeSucess", 2, 1, "5 9 Level.2 1"},
                                           {"WeaponUpgradeSucess", 3, 2, "20 30 Level.2 2"}}) {
        SCOPED_TRACE(c.view + std::to_string(c.hummer));
        player->SetHummerLv(c.hummer);
        player->SetWeaponLv(c.weapon);
        auto* view = Views().OpenView(c.view)->GetComponent<UI_WorkshopUpgradeSuccess>();
        view->_itemsPerfab = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Node"}, {"components", {{{"type", "UI_WorkshopUpgradeSuccessItem"}}}}});
        // The node rows are built after the view was opened, in this frame, which is why their
        // template can still be set just before it.
        Step();
        Host::Transform* items = view->_itemsRoot->transform();
        EXPECT_EQ(view->_oldDamageText->text() + " " + view->_newDamageText->text() + " " + view->_levelText->text() +
                      " " + std::to_string(items->childCount()),
                  c.drawn);
        for (int i = 0; i < items->childCount(); ++i)
            EXPECT_NE(items->GetChild(i)->gameObject()->GetComponent<UI_WorkshopUpgradeSuccessItem>(), nullptr);
        Host::Ref<Host::GameObject> g(view->gameObject());
        view->OnClosed();
        Step();
        EXPECT_FALSE(Host::IsAlive(g));
    }
}

// ---- gem sockets ----

constexpr int kSeal = 70;
// The order is the order of the sockets. The index in this array is also the number in
// "Socket<i>", in the list of gem ids and in the recorded "gem <i>".
constexpr ResourceId kGems[] = {ResourceId::RedGem, ResourceId::YellowGem, ResourceId::BlueGem, ResourceId::PurpleGem};

// SetUp builds the seal once. A test that calls Restart has to call Seal again, because the zone,
// the template entry and the listeners are set up there.
class GemSocketsTest : public MaterialScreensTest {
protected:
    using ItemStatus = Brask::GameEnum::ItemStatus;
    // Gives the name used in the save key, such as "GemStatusRedGem". A value without an entry
    // yields an empty string.
    static std::string NameOf(ResourceId id) {
        for (const auto& entry : Host::EnumNamesOf<ResourceId>()->Entries())
            if (entry.value == static_cast<std::int64_t>(id)) return std::string(entry.name);
        return {};
    }
    void SetUp() override {
        MaterialScreensTest::SetUp();
        Seal();
    }
    // The seal's zone and the "Unseal" template with its four sockets, target and buttons; the
    // seal's events recorded as "gem <index>" and "fire".
    void Seal() {
        // Ids and names are kept apart because they serve different lookups. Ids are what the
        // "ref" fields point to and must be unique in the template; names such as "BG1" repeat in
        // each socket and are looked up below their own socket.
        auto node = [](const std::string& id, const std::string& name,
                       nlohmann::json components = nlohmann::json::array(),
                       nlohmann::json children = nlohmann::json::array()) {
            return nlohmann::json{{"id", id}, {"name", name}, {"components", components}, {"children", children}};
        };
        const nlohmann::json image = {{{"type", "Host.Image"}}};
        nlohmann::json children = nlohmann::json::array();
        nlohmann::json sockets = nlohmann::json::array();
        nlohmann::json gems = nlohmann::json::array();
        for (int i = 0; i < 4; ++i) {
            const std::string id = "s" + std::to_string(i);
            children.push_back(node(id, "Socket" + std::to_string(i), nlohmann::json::array(),
                                    {node(id + "b1", "BG1"), node(id + "b2", "BG2"), node(id + "st", "Stone", image),
                                     node(id + "m", "Marker")}));
            sockets.push_back({{"ref", id}});
            gems.push_back(static_cast<int>(kGems[i]));
        }
        children.push_back(node("target", "Target", nlohmann::json::array(),
                                {node("t1", "TargetBG1"), node("t2", "TargetBG2"),
                                 node("icon", "Icon", nlohmann::json::array(), {node("item", "ItemIcon", image)}),
                                 node("num", "Num", {{{"type", "Host.Text"}}})}));
        // The battle icon waits hidden on the template.
        nlohmann::json battleIcon = node("battleIcon", "BattleIcon");
        battleIcon["active"] = false;
        children.push_back(battleIcon);
        children.push_back(node("fix", "Fix"));
        children.push_back(node("battle", "Battle"));
        nlohmann::json view = node("root", "Unseal",
                                   {{{"type", "UI_Unseal"},
                                     {"fields",
                                      {{"_battleIconGo", {{"ref", "battleIcon"}}},
                                       {"_gemIconGo", {{"ref", "target"}}},
                                       {"_genList", sockets},
                                       {"_genIdList", gems},
                                       {"_fixBtn", {{"ref", "fix"}}},
                                       {"_battleBtn", {{"ref", "battle"}}}}}}},
                                   children);
        auto t = std::make_shared<Host::Template>(view);
        t->SetName("Unseal");
        // Only an entry that already exists gets the new template. It has to be in place before
        // the hero walks in, as the view is made from it on opening.
        for (auto& entry : Views().uis)
            if (entry.name == "Unseal") entry.uiPerfab = t;
        seal = MakeUnit(Type::Object, [](Host::GameObject& g) {
            Volume(g);
            g.AddComponent<Unseal>();
        });
        seal->SetID(kSeal);
        Step();
        EventManager::I()->StartListening("OnShowMapGem",
                                          {this, "gem", [this](EventData* d) {
                                               lit.push_back("gem " + std::to_string(d->GetParameter<int>("index")));
                                           }});
        EventManager::I()->StartListening("OnShowMapGemFire",
                                          {this, "fire", [this](EventData*) { lit.push_back("fire"); }});
    }
    // The hero walks into the seal: the freshly opened view.
    UI_Unseal* Enter() {
        // Leaving first turns the walk into a new entry even if the hero already stands in the
        // zone. The list is cleared in between, so it holds just what this entry announces. The
        // result is null when the zone opens no view.
        Leave();
        lit.clear();
        WalkTo({});
        return Open<UI_Unseal>("Unseal");
    }
    static bool Shown(Host::GameObject* g, const char* child = nullptr) {
        return child ? g->transform()->Find(child)->gameObject()->activeSelf() : g->activeSelf();
    }
    // One letter per socket (o owned, grey otherwise), then the target, its number and the buttons.
    static std::string Drawn(UI_Unseal* v) {
        std::string line;
        for (const auto& socket : v->_genList) {
            const bool owned = Shown(socket.Get(), "BG1");
            const bool grey =
                socket->transform()->Find("Stone")->gameObject()->GetComponent<Host::Image>()->color().r < 1;
            // The signs of a filled socket must agree: BG1 and marker shown, BG2 hidden, stone in
            // full colour, and the reverse for an empty one. A mix is drawn as "?", so a
            // half-updated socket fails the comparison instead of passing as one of the two.
            const bool consistent =
                owned == Shown(socket.Get(), "Marker") && owned != Shown(socket.Get(), "BG2") && owned == !grey;
            line += consistent ? (owned ? "o" : "-") : "?";
        }
        Host::GameObject* target = v->_gemIconGo.Get();
        // A hidden target adds nothing to the line, which is how the finished seal reads as "oooo
        // battle icon" with no gem name.
        if (Shown(target)) {
            line += " " + NameOf(v->ChosenGem()) + " " +
                    target->transform()->Find("Num")->gameObject()->GetComponent<Host::Text>()->text();
            line += Shown(target, "TargetBG1") ? " bg1" : "";
            line += Shown(target, "TargetBG2") ? " bg2" : "";
        }
        line += Shown(v->_fixBtn.Get()) ? " fix" : "";
        line += Shown(v->_battleBtn.Get()) ? " battle" : "";
        line += Shown(v->_battleIconGo.Get()) ? " icon" : "";
        return line;
    }
    // Reads the store directly and not the view, so a status that was set but not saved is
    // noticed. A missing key counts as Unavailable.
    ItemStatus Saved(ResourceId gem) {
        return Brask::ESDataSave::Inst().Load<ItemStatus>("GemStatus" + NameOf(gem), ItemStatus::Unavailable);
    }
    Unit* seal = nullptr;
    std::vector<std::string> lit;
};

TEST_F(GemSocketsTest, TheTargetIsTheFirstHeldGemOrElseTheFirstNotYetCollected) {
    struct Case {
        std::vector<ResourceId> held;
        std::string drawn;
    };
    // A held gem wins over socket order: with just the blue one, red and yellow are passed over
    // though both sockets are empty. With none held the first empty socket is the target, shown as
    // 0/1 and without the insert button.
    for (const Case& c : std::vector<Case>{{{}, "---- RedGem 0/1 bg1"},
                                           {{ResourceId::RedGem}, "---- RedGem 1/1 bg2 fix"},
                                           {{ResourceId::BlueGem}, "---- BlueGem 1/1 bg2 fix"}}) {
        SCOPED_TRACE(c.drawn);
        // Stocks are emptied before each case, since the world is the same one for all three and
        // the gem of the last case would still be held.
        for (ResourceId gem : kGems) Gain(gem, -Have(gem));
        for (ResourceId gem : c.held) Gain(gem, 1);
        UI_Unseal* view = Enter();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Unit()->ID(), kSeal);
        EXPECT_EQ(Drawn(view), c.drawn);
        EXPECT_FALSE(view->IsFixAll());
        EXPECT_TRUE(lit.empty());
    }
}

TEST_F(GemSocketsTest, InsertingSpendsOneGemSavesTheSocketAndMovesTheTargetOn) {
    Gain(ResourceId::RedGem, 1);
    Gain(ResourceId::YellowGem, 1);
    UI_Unseal* view = Enter();
    // Red is spent and its socket filled, so the target moves to yellow, which is held and can be
    // inserted at once: "1/1 bg2 fix".
    view->OnFixBtnClick();
    EXPECT_EQ(Have(ResourceId::RedGem), 0);
    EXPECT_EQ(Saved(ResourceId::RedGem), ItemStatus::Owned);
    EXPECT_EQ(Counters().GetSubmitAmount(ResourceId::RedGem), 1);
    EXPECT_EQ(lit, std::vector<std::string>{"gem 0"});
    EXPECT_EQ(Drawn(view), "o--- YellowGem 1/1 bg2 fix");
}

TEST_F(GemSocketsTest, AnInsertedSocketStaysFilledWhenAnotherGemOfItsKindIsHeldAcrossARestart) {
    Gain(ResourceId::RedGem, 1);
    // Spends the gem and saves the socket, so the restarted world has only the save to learn about
    // it from.
    Enter()->OnFixBtnClick();
    Restart();
    Seal();
    // A second red gem: the red socket is still filled, the target is the next socket, nothing is offered.
    Gain(ResourceId::RedGem, 1);
    // Entering again announces the socket that is already filled, hence "gem 0" without a button
    // press.
    UI_Unseal* view = Enter();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGemStatus(ResourceId::RedGem), ItemStatus::Owned);
    EXPECT_EQ(Drawn(view), "o--- YellowGem 0/1 bg1");
    EXPECT_EQ(lit, std::vector<std::string>{"gem 0"});
    // Pressing the insert button anyway spends nothing.
    view->OnFixBtnClick();
    // The target is yellow and none is held, so the press does nothing. The red gem in stock must
    // not be taken in its place.
    EXPECT_EQ(Have(ResourceId::RedGem), 1);
    EXPECT_EQ(Saved(ResourceId::YellowGem), ItemStatus::Unavailable);
}

TEST_F(GemSocketsTest, AllFourInsertedOfferOnlyTheBattleWhichIsSavedAndActivatesTheSeal) {
    for (ResourceId gem : kGems) Gain(gem, 1);
    UI_Unseal* view = Enter();
    // One press fills one socket and moves the target on, so four presses without leaving the view
    // reach all of them.
    for (int i = 0; i < 4; ++i) view->OnFixBtnClick();
    for (ResourceId gem : kGems) EXPECT_EQ(Have(gem), 0);
    Restart();
    Seal();
    view = Enter();
    ASSERT_NE(view, nullptr);
    // On entry the filled sockets are announced in socket order, and the fire follows the last of
    // them. The list starts empty at this entry, so the lines come from the saved state and not
    // from the presses before the restart.
    EXPECT_EQ(lit, (std::vector<std::string>{"gem 0", "gem 1", "gem 2", "gem 3", "fire"}));
    EXPECT_TRUE(view->IsFixAll());
    EXPECT_EQ(Drawn(view), "oooo battle icon");

    view->OnBattleBtnClick();
    Step();
    EXPECT_TRUE(Brask::ESDataSave::Inst().Load<bool>("IsFinishBattle", false));
    // The activation is recorded under the seal's unit id, not under one of the gems.
    EXPECT_TRUE(Counters().IsTriggered(static_cast<int>(Brask::GameEnum::TaskType::Activate), kSeal));
    EXPECT_EQ(Open<UI_Unseal>("Unseal"), nullptr);
    // The seal opens no view once the battle has started.
    EXPECT_EQ(Enter(), nullptr);
}


// ---- statue screens ----

namespace statue {

// The unit itself has this id; the table row of level n is this number plus n, so level 2 is row
// 21002.
constexpr int kStatue = 21000;
using ItemStatus = Brask::GameEnum::ItemStatus;

// The id doubles as the name, so a part can be referred to by a field and found by name with the
// same string. Ids must therefore stay distinct within one template.
nlohmann::json Node(const std::string& id, nlohmann::json components = nlohmann::json::array(),
                    nlohmann::json children = nlohmann::json::array()) {
    return nlohmann::json{{"id", id}, {"name", id}, {"components", components}, {"children", children}};
}

// One material row of `type` named `name`: its icon, count, button, three backgrounds and finish
// mark, and its arrival clip on the row itself.
nlohmann::json RowNode(const std::string& name, const char* type) {
    // The parts' ids carry the row's name as prefix, for example "Row0Icon", so two rows fit in
    // one template without clashing. The row's name also ends its save key, as in
    // "AthenaUpGradeItem_Row0" or "RepairItem_Wood", so renaming a row changes where its status is
    // stored.
    const nlohmann::json text = {{{"type", "Host.Text"}}};
    const nlohmann::json image = {{{"type", "Host.Image"}}};
    auto part = [&](const char* what) { return name + what; };
    return Node(name,
                {{{"type", type},
                  {"fields",
                   {{"_iconImage", {{"ref", part("Icon")}}},
                    {"_countText", {{"ref", part("Count")}}},
                    {"_repairButton", {{"ref", part("Button")}}},
                    {"_insufficientBg", {{"ref", part("Short")}}},
                    {"_sufficientBg", {{"ref", part("Enough")}}},
                    {"_repairedBg", {{"ref", part("Done")}}},
                    {"_finishIcon", {{"ref", part("Finish")}}},
                    {"_animation", {{"ref", name}}}}}},
                 {{"type", "Host.Animation"}}},
                {Node(part("Icon"), image), Node(part("Count"), text), Node(part("Button"), {{{"type", "Host.Button"}}}),
                 Node(part("Short")), Node(part("Enough")), Node(part("Done")), Node(part("Finish"))});
}

// The row's arrival clip: 0.3 s, ending with the event that tells the row.
void ArrivalClip(UI_MaterialItem& row) {
    Host::Animation* clip = row._animation.Get();
    // The clip must not start by itself: its closing event marks the row as arrived, and that
    // belongs to the landing of the particle.
    clip->SetPlayAutomatically(false);
    clip->AddClip({"Arrive", 0.3f, false, {{0.3f, "OnRepairItemAnimEnd", 0, 0.0f, ""}}});
    clip->SetClip("Arrive");
}

}  // namespace statue

// The save file as it stands on disk before each save, copied aside: what a crash at that moment
// would leave behind.
class CrashImages : public Brask::HotFix::IPatchTarget {
public:
    // Copies are taken only during this object's life, so its scope marks the stretch of code
    // under test.
    CrashImages() { Brask::HotFix::PatchHook::Install(this); }
    ~CrashImages() override { Brask::HotFix::PatchHook::Uninstall(this); }
    // Called before the save itself runs, and nullopt then lets the save go on. Each copy is thus
    // the file as the previous save left it, and the result of the last save is not among them.
    // Copying throws if there is no save file yet, so something must have been saved before.
    std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any>) override {
        if (number != Brask::HotFix::PatchNo::ESDataSave_Save) return std::nullopt;
        const std::filesystem::path folder = Host::Folders::Persistent();
        const std::string image = "crash" + std::to_string(images.size()) + ".es3";
        std::filesystem::copy_file(folder / Brask::ESDataSave::kFileName, folder / image,
                                   std::filesystem::copy_options::overwrite_existing);
        images.push_back(image);
        return std::nullopt;
    }
    std::vector<std::string> images;
};

// World is called by SetUp and again by a test after Restart, as tables, templates and listeners
// are set up there. The saved statuses are what carries over between the two.
class StatueScreensTest : public MaterialScreensTest {
protected:
    using ItemStatus = statue::ItemStatus;
    void SetUp() override {
        MaterialScreensTest::SetUp();
        World();
    }
    // The statue's tables, an upgrade task, the statue with its zone, the views' templates and the
    // rows' events recorded.
    void World() {
        SetTasks({Row(21, static_cast<int>(Brask::GameEnum::TaskType::AthenaUpgrade), 77, 5)});
        auto buildings = std::make_shared<BuildingExcelData>();
        buildings->items.emplace();
        auto level = [&](int n, std::vector<std::pair<ResourceId, int>> materials) {
            BuildingExcelItem row;
            row.ID = statue::kStatue + n;
            row.Building_Type = 2;
            row.Building_Level = n;
            row.Building_Attack = 10 * n;
            row.Building_HP = 100 * n;
            row.Effect = n;
            // Maps the position in the list to the row's numbered material columns. There are two
            // pairs, so a level can take at most two materials; unused columns keep their
            // defaults.
            int* cells[][2] = {{&row.Mat1_ItemID, &row.Mat1_Num}, {&row.Mat2_ItemID, &row.Mat2_Num}};
            for (std::size_t i = 0; i < materials.size(); ++i) {
                *cells[i][0] = static_cast<int>(materials[i].first);
                *cells[i][1] = materials[i].second;
            }
            buildings->items->push_back(row);
        };
        level(1, {});
        // The materials in row n are what it costs to reach level n, so the view at level 1 asks
        // for 20 stone and 10 iron and the one at level 2 for 9 wood.
        level(2, {{ResourceId::Stone, 20}, {ResourceId::Iron, 10}});
        level(3, {{ResourceId::Wood, 9}});
        level(4, {});
        data->SetBuildingExcelData(buildings);
        auto effects = std::make_shared<EffectExcelData>();
        effects->items.emplace();
        for (int id = 1; id <= 4; ++id) {
            EffectExcelItem row;
            row.ID = id;
            row.Effect_Des = "Effect" + std::to_string(id);
            row.AddSkill_ID = id;
            row.Unlock_Level = 99;
            effects->items->push_back(row);
        }
        data->SetEffectExcelData(effects);
        // Both tables are set before this call, and the statue is made after it, so the unit and
        // its zone find the rows from the start.
        data->InitTables();
        Chain();
        MakeUnit(Type::Athena, [&](Host::GameObject& g) {
            AddAttribute(g, 100);
            AddAnimator(g);
            g.AddComponent<AthenaBehaviour>();
            Volume(g);
            g.AddComponent<AthenaUpgrade>()->_collider = g.GetComponent<Host::Collider>();
        })->SetID(statue::kStatue);
        Step();
        Register("AthenaUpGrade",
                 statue::Node("Upgrade",
                              {{{"type", "UI_AthenaUpGrade"},
                                {"fields",
                                 {{"_repairBtn", {{"ref", "Go"}}},
                                  {"_repairItems", {{{"ref", "Row0"}}, {{"ref", "Row1"}}}},
                                  {"_repairLevelText", {{"ref", "Level"}}}}}}},
                              {statue::RowNode("Row0", "UI_AthenaUpGradeItem"),
                               statue::RowNode("Row1", "UI_AthenaUpGradeItem"),
                               statue::Node("Go", {{{"type", "Host.Button"}}}),
                               statue::Node("Level", {{{"type", "Host.Text"}}})}));
        const nlohmann::json text = {{{"type", "Host.Text"}}};
        Register("AthenaUpgradeSucess",
                 statue::Node("Result",
                              {{{"type", "UI_AthenaUpgradeSuccess"},
                                {"fields",
                                 {{"_levelText", {{"ref", "Lv"}}},
                                  {"_oldAttackText", {{"ref", "OldAtk"}}},
                                  {"_newAttackText", {{"ref", "NewAtk"}}},
                                  {"_oldHpText", {{"ref", "OldHp"}}},
                                  {"_newHpText", {{"ref", "NewHp"}}},
                                  {"_effectIconTips", {{"ref", "Tips"}}},
                                  {"_rewardRoot", {{"ref", "Rewards"}}}}}}},
                              {statue::Node("Lv", text), statue::Node("OldAtk", text), statue::Node("NewAtk", text),
                               statue::Node("OldHp", text), statue::Node("NewHp", text), statue::Node("Tips", text),
                               statue::Node("Rewards")}));
        RecordRows();
    }
    // The rows' gains on the HUD and flights recorded, the last flight's landing kept.
    void RecordRows() {
        // Payments and displayed gains arrive through the same event and differ in sign.
        // "ShowTips" brings the number of particles and the function to run when they land; only
        // the latest function is kept, so calling it lands the flight started last.
        EventManager* events = EventManager::I();
        events->StartListening("UpdateResource", {this, "gain", [this](EventData* d) {
                                                      gains.push_back(d->GetParameter<int>("amount"));
                                                  }});
        events->StartListening("ShowTips", {this, "tips", [this](EventData* d) {
                                                flights.push_back(d->GetParameter<Resource>("res").amount);
                                                arrive = d->GetParameter<std::function<void(Host::GameObject*)>>(
                                                    "callFun");
                                            }});
    }
    // Puts `root` in the views' table as the template of `name`.
    void Register(const std::string& name, nlohmann::json root) {
        auto t = std::make_shared<Host::Template>(root);
        t->SetName(name);
        // Replaces the template of a known view and leaves at once; a name not found is appended,
        // so views absent from the fixture's table can be added too.
        for (auto& entry : Views().uis)
            if (entry.name == name) return void(entry.uiPerfab = t);
        Views().uis.push_back({name, t});
    }
    // The hero walks into the statue's zone: the upgrade view after its first frame, with its rows'
    // arrival clips.
    UI_AthenaUpGrade* Enter() {
        // The clips are added between opening and the first frame, so they are there before a row
        // can play one. Null means that the zone opened no upgrade view.
        Leave();
        WalkTo({});
        auto* view = Open<UI_AthenaUpGrade>("AthenaUpGrade");
        if (!view) return nullptr;
        for (const auto& row : view->_repairItems) statue::ArrivalClip(*row);
        Step();
        return view;
    }
    // The upgrade view of statue level 1 with `stone` and `iron` stored.
    UI_AthenaUpGrade* UpgradeAtLevelOne(int stone, int iron) {
        player->SetAthenaLevel(1);
        Gain(ResourceId::Stone, stone);
        Gain(ResourceId::Iron, iron);
        return Enter();
    }
    // "count background button status" of a row, the background and button as drawn.
    static std::string Drawn(UI_MaterialItem* row) {
        std::string line = row->_countText->text();
        // Tested in order of precedence: a delivered row reads as done even if another background
        // were still on, and "?" means that none of the three is shown.
        line += row->_repairedBg->activeSelf()       ? " done"
                : row->_sufficientBg->activeSelf()   ? " enough"
                : row->_insufficientBg->activeSelf() ? " short"
                                                     : " ?";
        Host::Button* button = row->_repairButton.Get();
        line += !button->gameObject()->activeSelf() ? " hidden" : button->interactable() ? " on" : " off";
        line += row->_finishIcon->activeSelf() ? " finished" : "";
        line += Host::Format(" {0}", row->ItemStatus());
        return line;
    }
    static ItemStatus Saved(const std::string& key) {
        return Brask::ESDataSave::Inst().Load<ItemStatus>(key, ItemStatus::Unavailable);
    }
    bool UpgradeShown(UI_AthenaUpGrade* view) { return view->_repairBtn->gameObject()->activeSelf(); }
    // The saved values of `keys` in the save file `file` (none: the game's), one word each; the
    // keys naming a row's status end with its prefix's "_", the others are numbers.
    static std::string SavedState(const std::vector<std::string>& keys, const std::optional<std::string>& file = {}) {
        std::string line;
        // The key decides the type to load as: a status if it contains "Item_", a number
        // otherwise. Missing keys load as Unavailable or 0, so the same keys can be read from any
        // copy of the save.
        for (const std::string& key : keys) {
            line += line.empty() ? "" : " ";
            if (key.find("Item_") != std::string::npos)
                line += Host::Format("{0}", Brask::ESDataSave::Inst().Load<ItemStatus>(key, ItemStatus::Unavailable, file));
            else if (key.rfind("Resource_", 0) == 0)
                line += std::to_string(Brask::ESDataSave::Inst().Load<std::int32_t>(key, 0, file));
            else
                line += std::to_string(Brask::ESDataSave::Inst().Load<int>(key, 0, file));
        }
        return line;
    }
    // Runs `act` and expects every crash image taken during it to hold `before` or `after` whole,
    // and the save file `after` at the end.
    void ExpectWholeStates(const std::vector<std::string>& keys, const std::function<void()>& act) {
        // Compares the copies with the states on either side. If payment and row were written by
        // two separate saves, the copy taken before the second would show the stock already
        // lowered and the row still open, matching neither.
        const std::string before = SavedState(keys);
        std::vector<std::string> images;
        {
            CrashImages crash;
            act();
            images = crash.images;
        }
        const std::string after = SavedState(keys);
        // Without a change, or without a single save during the action, the loop below would pass
        // while checking nothing.
        EXPECT_NE(before, after);
        EXPECT_FALSE(images.empty());
        for (const std::string& image : images) {
            const std::string held = SavedState(keys, image);
            EXPECT_TRUE(held == before || held == after) << image << " holds \"" << held << "\", neither \"" << before
                                                         << "\" nor \"" << after << "\"";
        }
    }

    std::vector<int> gains;
    std::vector<int> flights;
    // Empty until a flight has been recorded, so a test has to run the frames up to the flight
    // before calling it.
    std::function<void(Host::GameObject*)> arrive;
};

TEST_F(StatueScreensTest, RowsShowWhatIsStoredAndADeliveryIsPaidAndSavedAcrossARestart) {
    UI_AthenaUpGrade* view = UpgradeAtLevelOne(25, 5);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->AthenaLevel(), 1);
    ASSERT_EQ(view->Resources().size(), 2u);
    UI_AthenaUpGradeItem* stone = view->_repairItems[0].Get();
    UI_AthenaUpGradeItem* iron = view->_repairItems[1].Get();
    EXPECT_EQ(Drawn(stone), "25/20 enough on Available");
    EXPECT_EQ(Drawn(iron), "5/10 short off Unavailable");
    EXPECT_FALSE(UpgradeShown(view));

    // Short of iron: nothing is paid or saved.
    gains.clear();
    // The handler is called although the button is off, so the row itself has to refuse a delivery
    // it is short for.
    iron->OnRepairButtonClicked();
    EXPECT_EQ(Have(ResourceId::Iron), 5);
    EXPECT_TRUE(gains.empty());
    EXPECT_EQ(Saved("AthenaUpGradeItem_Row1"), ItemStatus::Unavailable);

    // The stone: paid, then the gain shown, Owned and saved; the flight of 6 starts 0.5 s later.
    stone->OnRepairButtonClicked();
    EXPECT_EQ(Have(ResourceId::Stone), 5);
    // The payment of 20 is announced first, then the row gives the same amount back to the
    // display, so the number on the HUD does not move yet. The store has already fallen to 5. The
    // repair rows of the gate announce the two in the opposite order.
    EXPECT_EQ(gains, (std::vector<int>{-20, 20}));
    EXPECT_EQ(Saved("AthenaUpGradeItem_Row0"), ItemStatus::Owned);
    EXPECT_EQ(Drawn(stone), "25/20 enough hidden Owned");  // redrawn when its arrival clip ends
    // The flight is still waiting after these frames and under way after two more. It carries 6
    // for 20 stone: the number of particles is capped and has no bearing on the amount paid.
    Step(4);
    EXPECT_TRUE(flights.empty());
    Step(2);
    EXPECT_EQ(flights, std::vector<int>{6});
    // The hero walks off before the particle lands: the landing only removes the particle.
    Leave();
    Step();
    Host::Ref<Host::GameObject> particle(Create("Particle"));
    // The function outlives the row it was made for. It must cope with the view being gone and
    // still remove the particle it is handed.
    arrive(particle.Get());
    Step();
    EXPECT_FALSE(Host::IsAlive(particle));

    // After a restart the row is still delivered.
    Restart();
    // The tables, the statue and the templates are rebuilt, so "done" and "Owned" can only come
    // from the save. The count reads 5/20 because the 20 were paid before the restart and are not
    // asked again.
    World();
    view = Enter();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Drawn(view->_repairItems[0].Get()), "5/20 done hidden finished Owned");
    EXPECT_EQ(Drawn(view->_repairItems[1].Get()), "5/10 short off Unavailable");
    EXPECT_FALSE(UpgradeShown(view));
}

TEST_F(StatueScreensTest, TheUpgradeShowsAfterTheLastArrivalAndResetsTheRowsBeforeTheLevelRises) {
    UI_AthenaUpGrade* view = UpgradeAtLevelOne(20, 10);
    ASSERT_NE(view, nullptr);
    for (const auto& row : view->_repairItems) row->OnRepairButtonClicked();
    Step(6);
    EXPECT_EQ(flights, (std::vector<int>{6, 6}));
    EXPECT_FALSE(UpgradeShown(view));
    // The last particle lands: the row's clip plays, and at its end the upgrade button shows.
    arrive(nullptr);
    // The clip lasts 0.3 s and is still playing after these frames. The landing alone is not
    // enough to show the button; the event at the clip's end is.
    Step(2);
    EXPECT_FALSE(UpgradeShown(view));
    Step(2);
    EXPECT_TRUE(UpgradeShown(view));

    // At the level's rise the rows are already reset in the save store.
    std::vector<ItemStatus> atRise;
    // Reads the store at the moment of the announcement. A check after Repair returned could not
    // tell whether the rows were emptied before the level rose or after it.
    EventManager::I()->StartListening("OnAthenaStatueUpgraded", {this, "rise", [&](EventData*) {
                                                                     for (const char* key : {"AthenaUpGradeItem_Row0",
                                                                                             "AthenaUpGradeItem_Row1"})
                                                                         atRise.push_back(Saved(key));
                                                                 }});
    Host::Ref<Host::GameObject> g(view->gameObject());
    view->Repair();
    Step();
    EXPECT_EQ(player->AthenaLevel(), 2);
    EXPECT_EQ(atRise, (std::vector<ItemStatus>{ItemStatus::Unavailable, ItemStatus::Unavailable}));
    EXPECT_FALSE(Host::IsAlive(g));

    // The result view: levels 1 and 2 side by side, the effect of level 2.
    auto* result = Open<UI_AthenaUpgradeSuccess>("AthenaUpgradeSucess");
    // Level 2 was reached, so the old values are those of row 1, 10 and 100, and the new ones
    // those of row 2, 20 and 200.
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_levelText->text() + " " + result->_oldAttackText->text() + ">" + result->_newAttackText->text() +
                  " " + result->_oldHpText->text() + ">" + result->_newHpText->text(),
              "Level.2 10>20 100>200");
    // Hidden by hand first, so that finding it shown afterwards is the work of ShowUpgradeRewards.
    result->_rewardRoot->SetActive(false);
    result->ShowUpgradeRewards();
    EXPECT_TRUE(result->_rewardRoot->activeSelf());
    result->CloseView();

    // The next level starts with undelivered rows: 9 wood fly as 6 particles.
    Gain(ResourceId::Wood, 9);
    flights.clear();
    view = Enter();
    ASSERT_NE(view, nullptr);
    // Row 0 was delivered at the previous level under the same save key. It reads Available again
    // only because the upgrade reset it.
    EXPECT_EQ(Drawn(view->_repairItems[0].Get()), "9/9 enough on Available");
    view->_repairItems[0]->OnRepairButtonClicked();
    Step(6);
    EXPECT_EQ(flights, std::vector<int>{6});
}

TEST_F(StatueScreensTest, TheInfoViewShowsTheLevelsStatsAndGreysAndMarksTheLockedSkills) {
    // Saved before the skill manager is created, so the manager finds skill 2 already unlocked
    // when it starts. Skills 1 and 3 have no entry and stay locked, whatever the statue's level.
    Brask::ESDataSave::Inst().Save<int>("SkillState_2", 1);
    Create("Skills")->AddComponent<Brask::SkillManager>();
    player->SetAthenaLevel(2);
    const nlohmann::json text = {{{"type", "Host.Text"}}};
    nlohmann::json skills = nlohmann::json::array();
    nlohmann::json children = {statue::Node("Atk", text), statue::Node("Hp", text)};
    for (int k = 1; k <= 3; ++k) {
        const std::string id = "Skill" + std::to_string(k);
        children.push_back(statue::Node(
            id, nlohmann::json::array(),
            {statue::Node(id + "LockMark"), statue::Node(id + "LockText"), statue::Node(id + "EffectText"),
             statue::Node(id + "Icon", nlohmann::json::array(),
                          {statue::Node(id + "ItemIcon", {{{"type", "Host.Image"}}})})}));
        // The parts need the prefix in their ids to be unique, but are looked up by plain names
        // below their own skill. Cutting the prefix turns the name "Skill1LockMark" into
        // "LockMark" while the id stays as it was.
        for (auto& part : children.back()["children"]) {
            std::string name = part["name"];
            part["name"] = name.substr(id.size());
            for (auto& inner : part["children"]) inner["name"] = "ItemIcon";
        }
        skills.push_back({{"ref", id}});
    }
    Register("AthenaInfo", statue::Node("Info",
                                        {{{"type", "UI_AthenaInfo"},
                                          {"fields",
                                           {{"_skillContainer", skills},
                                            {"_attackText", {{"ref", "Atk"}}},
                                            {"_hpText", {{"ref", "Hp"}}}}}}},
                                        children));
    UI_AthenaUpGrade* upgrade = Enter();
    ASSERT_NE(upgrade, nullptr);
    // The info view is opened from the upgrade view, which is why the hero has to enter the zone
    // first.
    upgrade->OnClickAthenaInfo();
    auto* info = Open<UI_AthenaInfo>("AthenaInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_attackText->text() + " " + info->_hpText->text(), "20 200");
    // Per skill: "lock" (mark and text shown, effect hidden, grey icon) or "open" (the reverse).
    std::vector<std::string> drawn;
    for (const auto& element : info->_skillContainer) {
        Host::Transform* t = element->transform();
        auto shown = [&](const char* child) { return t->Find(child)->gameObject()->activeSelf(); };
        const bool grey = t->Find("Icon/ItemIcon")->gameObject()->GetComponent<Host::Image>()->color().r < 1;
        // All four signs must agree for either word. A skill with its lock hidden but its icon
        // still grey would be drawn as "?".
        const bool locked = shown("LockMark") && shown("LockText") && !shown("EffectText") && grey;
        const bool open = !shown("LockMark") && !shown("LockText") && shown("EffectText") && !grey;
        drawn.push_back(locked ? "lock" : open ? "open" : "?");
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"lock", "open", "lock"}));
    Host::Ref<Host::GameObject> g(info->gameObject());
    info->OnClose();
    Step();
    EXPECT_FALSE(Host::IsAlive(g));
}

TEST_F(StatueScreensTest, TheRepairViewAtLevelZeroRaisesTheLevelThenTellsTheSkillsAndCloses) {
    player->SetAthenaLevel(0);
    Leave();
    WalkTo({});
    // At level 0 the same walk into the zone opens the repair view, not the upgrade view.
    auto* fix = Open<UI_AthenaFix>("AthenaFix");
    ASSERT_NE(fix, nullptr);
    std::vector<std::string> seen;
    EventManager::I()->StartListening("ShowAthenaLevelUpRes", {this, "res", [&](EventData*) {
                                                                   seen.push_back("res at level " +
                                                                                  std::to_string(player->AthenaLevel()));
                                                               }});
    // Forgets what entering the zone raised, so the count below covers LevelUp alone.
    raised.clear();
    Host::Ref<Host::GameObject> g(fix->gameObject());
    fix->LevelUp();
    Step();
    // The listener reads the level while the event is being handled, which shows that it rises
    // before the result is asked for.
    EXPECT_EQ(seen, std::vector<std::string>{"res at level 1"});
    // The zone's own "OnAthenaStatueUpgraded", then the view's.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "OnAthenaStatueUpgraded"), 2);
    EXPECT_FALSE(Host::IsAlive(g));
}

TEST_F(StatueScreensTest, TheHealthBarFindsTheStatueALittleLateFollowsItAndFindsItAgainWhenReplaced) {
    auto statueUnit = [&](float health) {
        Unit* unit = MakeUnit(Type::Athena, [&](Host::GameObject& g) { AddAttribute(g, 100)->SetHealth(health); });
        unit->SetID(30009);
        return unit;
    };
    Unit* first = statueUnit(80);
    Host::GameObject* g = Create("AthenaBar");
    g->SetActive(false);
    // Starts hidden, so that seeing it active later proves the bar showed it after finding the
    // statue.
    Host::GameObject* root = CreateChild("Root", g);
    root->SetActive(false);
    auto* bar = g->AddComponent<UI_AthenaHealthBar>();
    bar->root = root;
    bar->healthSlider = CreateChild("Slider", g)->AddComponent<Host::Slider>();
    g->SetActive(true);
    // The early call is remembered or made up for: nothing shows at 0.05 s, yet by 0.15 s the
    // statue is found and the bar appears without a second call.
    bar->ShowAthenaHealthBar();  // not found yet: nothing shown
    Step(1, 0.05f);
    EXPECT_FALSE(bar->IsInitialized());
    EXPECT_FALSE(root->activeSelf());
    Step(2, 0.05f);
    ASSERT_TRUE(bar->IsInitialized());
    EXPECT_EQ(bar->GetAthenaUnit(), first);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(bar->healthSlider->maxValue(), 100);
    EXPECT_EQ(bar->healthSlider->value(), 80);
    // The bar reads the health again by the next frame; no event has to be raised here.
    first->attribute->SetHealth(50);
    Step();
    EXPECT_EQ(bar->healthSlider->value(), 50);

    world().Destroy(first->gameObject());
    Step();
    // The bar must give up the destroyed unit at once instead of keeping a dead pointer. It then
    // searches again and takes the new statue with its own health of 30.
    EXPECT_EQ(bar->GetAthenaUnit(), nullptr);
    Unit* second = statueUnit(30);
    Step(2);
    EXPECT_EQ(bar->GetAthenaUnit(), second);
    EXPECT_EQ(bar->healthSlider->value(), 30);
    bar->HideAthenaHealthBar();
    EXPECT_FALSE(root->activeSelf());
    bar->ShowAthenaHealthBar();
    EXPECT_TRUE(root->activeSelf());
}

// ---- repair screen ----

constexpr int kGate = 43;

class RepairScreenTest : public StatueScreensTest {
protected:
    void SetUp() override {
        // Goes past the direct base to MaterialScreensTest, so the statue's world is not built
        // here. Its helpers for rows, saves and crash copies are still inherited.
        MaterialScreensTest::SetUp();
        GateWorld();
    }
    // Gate 43 asking 15 wood and 5 iron, with its panel of two rows and the repair button.
    void GateWorld() {
        SetTasks({});
        auto buildings = std::make_shared<BuildingExcelData>();
        BuildingExcelItem row;
        // Unlike the statue, whose rows are numbered by level, the gate has a single row under its
        // own unit id.
        row.ID = kGate;
        row.Mat1_ItemID = static_cast<int>(ResourceId::Wood);
        row.Mat1_Num = 15;
        row.Mat2_ItemID = static_cast<int>(ResourceId::Iron);
        row.Mat2_Num = 5;
        buildings->items = std::vector<BuildingExcelItem>{row};
        data->SetBuildingExcelData(buildings);
        data->InitTables();
        Host::Template panelTemplate(statue::Node(
            "Panel",
            {{{"type", "UI_Repair"},
              {"fields", {{"_repairBtn", {{"ref", "Go"}}}, {"_repairItems", {{{"ref", "Wood"}}, {{"ref", "Iron"}}}}}}}},
            {statue::RowNode("Wood", "UI_RepairItem"), statue::RowNode("Iron", "UI_RepairItem"),
             statue::Node("Go", {{{"type", "Host.Button"}}})}));
        // The panel is made once here and handed to the gate, not opened from the views' table. It
        // stays in the scene and is shown or hidden, so its active state says whether it is open.
        panel = Host::Instantiate(panelTemplate, {});
        for (const auto& row : panel->GetComponent<UI_Repair>()->_repairItems) statue::ArrivalClip(*row);
        MakeUnit(Type::Object, [&](Host::GameObject& g) {
            Volume(g);
            auto* gate = g.AddComponent<Gate>();
            gate->_repairUI = panel;
            gate->_oldBridge = Create("Old");
            gate->_newBridge = Create("New");
            gate->_brtidgeAnim = Create("Build");
            gate->taskID = 99;
        })->SetID(kGate);
        Step();
        // Listeners are added after the world is set up, so the recorded lists hold what the test
        // itself causes.
        RecordRows();
    }
    // Hand hints on the wood row, the iron row and the panel.
    void Hints() {
        // The names matter: each hint stores that it was shown under its object's name plus
        // "_isFirst". The hints have to be attached again after a restart, since the panel is a
        // new one.
        auto* view = panel->GetComponent<UI_Repair>();
        view->_repairItems[0]->_handTip = CreateChild("WoodHint", panel)->AddComponent<HandTip>();
        view->_repairItems[1]->_handTip = CreateChild("IronHint", panel)->AddComponent<HandTip>();
        view->_handTip = CreateChild("PanelHint", panel)->AddComponent<HandTip>();
    }
    // The hints shown so far (each is shown once for good).
    static std::string HintsShown() {
        // A missing key loads as true, meaning not shown yet, so a name is listed only once false
        // has been stored for it.
        std::string shown;
        for (const char* name : {"WoodHint", "IronHint", "PanelHint"})
            if (!Brask::ESDataSave::Inst().Load<bool>(std::string(name) + "_isFirst", true))
                shown += (shown.empty() ? "" : " ") + std::string(name);
        return shown;
    }
    // The extra frame lets the opened panel draw its rows. Null stands for a panel that stayed
    // hidden.
    UI_Repair* EnterGate() {
        Leave();
        WalkTo({});
        Step();
        return panel->activeSelf() ? panel->GetComponent<UI_Repair>() : nullptr;
    }
    Host::GameObject* panel = nullptr;
};

TEST_F(RepairScreenTest, ARowRecordsItsDeliveryBeforeThePaymentAndTheRepairFinishesTheGate) {
    Gain(ResourceId::Wood, 20);
    Hints();
    UI_Repair* view = EnterGate();
    ASSERT_NE(view, nullptr);
    // Wood is covered, 20 for 15, and iron is not, so just the hint on the wood row has been shown
    // at this point.
    EXPECT_EQ(HintsShown(), "WoodHint");
    UI_RepairItem* wood = view->_repairItems[0].Get();
    UI_RepairItem* iron = view->_repairItems[1].Get();
    EXPECT_EQ(Drawn(wood), "20/15 enough on Available");
    EXPECT_EQ(Drawn(iron), "0/5 short off Unavailable");
    EXPECT_FALSE(view->_repairBtn->gameObject()->activeSelf());

    iron->OnRepairButtonClicked();  // short: nothing
    gains.clear();
    wood->OnRepairButtonClicked();
    // The row's own 15 comes before the payment of -15, and together they leave the displayed
    // number alone. The submitted amount counts the full 15, while the flight further down is
    // capped at 6 particles.
    EXPECT_EQ(gains, (std::vector<int>{15, -15}));
    EXPECT_EQ(Have(ResourceId::Wood), 5);
    EXPECT_EQ(Counters().GetSubmitAmount(ResourceId::Wood), 15);
    EXPECT_EQ(Saved("RepairItem_Wood"), ItemStatus::Owned);
    Step(6);
    EXPECT_EQ(flights, std::vector<int>{6});

    Restart();
    GateWorld();
    Hints();
    // Exactly the 5 iron the gate asks for: the row is on at 5/5, and the delivery empties the
    // stock.
    Gain(ResourceId::Iron, 5);
    view = EnterGate();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Drawn(view->_repairItems[0].Get()), "5/15 done hidden finished Owned");
    EXPECT_EQ(Drawn(view->_repairItems[1].Get()), "5/5 enough on Available");
    flights.clear();
    view->_repairItems[1]->OnRepairButtonClicked();
    Step(6);
    // Below the cap each unit gets its own particle, so 5 iron fly as 5.
    EXPECT_EQ(flights, std::vector<int>{5});
    // Both rows are paid and saved here, yet the repair button waits for the iron to land and for
    // the clip after it.
    EXPECT_FALSE(view->_repairBtn->gameObject()->activeSelf());
    arrive(nullptr);
    Step(4);
    EXPECT_TRUE(view->_repairBtn->gameObject()->activeSelf());
    // The wood hint was shown before the restart and is listed from the save; iron and panel were
    // added in this second visit.
    EXPECT_EQ(HintsShown(), "WoodHint IronHint PanelHint");

    view->Repair();
    EXPECT_TRUE(Counters().IsTriggered(static_cast<int>(Brask::GameEnum::TaskType::Finish), kGate));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(StatueScreensTest, ACrashDuringADeliveryOrTheUpgradeLeavesTheWholeStateBeforeOrAfterIt) {
    UI_AthenaUpGrade* view = UpgradeAtLevelOne(20, 10);
    ASSERT_NE(view, nullptr);
    // The payment and the delivered row, together or not at all.
    ExpectWholeStates({"Resource_Stone", "AthenaUpGradeItem_Row0"},
                      [&] { view->_repairItems[0]->OnRepairButtonClicked(); });
    // The second delivery and its landing only bring the view to the point where the upgrade can
    // be pressed; the crash copies are taken around the upgrade after this.
    view->_repairItems[1]->OnRepairButtonClicked();
    Step(6);
    arrive(nullptr);
    Step(4);
    ASSERT_TRUE(UpgradeShown(view));
    // The emptied rows and the risen level, together or not at all.
    ExpectWholeStates({"AthenaLevel", "AthenaUpGradeItem_Row0", "AthenaUpGradeItem_Row1"}, [&] { view->Repair(); });
    // Checks the end state by value as well: the comparison of copies alone would accept any two
    // differing states.
    EXPECT_EQ(SavedState({"AthenaLevel", "AthenaUpGradeItem_Row0", "AthenaUpGradeItem_Row1"}),
              "2 Unavailable Unavailable");
}

TEST_F(RepairScreenTest, ACrashDuringADeliveryLeavesTheWholeStateBeforeOrAfterIt) {
    Gain(ResourceId::Wood, 20);
    UI_Repair* view = EnterGate();
    ASSERT_NE(view, nullptr);
    ExpectWholeStates({"Resource_Wood", "RepairItem_Wood", "SubmitData_Wood"},
                      [&] { view->_repairItems[0]->OnRepairButtonClicked(); });
    // 20 - 15 = 5 wood left, the row delivered, and 15 counted as submitted. The counter belongs
    // to the same whole as payment and row, so a copy holding just two of the three changes would
    // have failed.
    EXPECT_EQ(SavedState({"Resource_Wood", "RepairItem_Wood", "SubmitData_Wood"}), "5 Owned 15");
}

TEST_F(StatueScreensTest, APatchStandsInForADeliveryAndTheScreensNumbersAreKnown) {
    namespace PatchNo = Brask::HotFix::PatchNo;
    UI_AthenaUpGrade* view = UpgradeAtLevelOne(20, 0);
    ASSERT_NE(view, nullptr);
    {
        // Takes the place of the delivery for this block only. Stock and row status are read after
        // it ended, and the full 20 stone show that the real operation did not run late either.
        StandIn patch(PatchNo::UI_MaterialItem_OnRepairButtonClicked);
        view->_repairItems[0]->OnRepairButtonClicked();
    }
    EXPECT_EQ(Have(ResourceId::Stone), 20);
    EXPECT_EQ(Saved("AthenaUpGradeItem_Row0"), ItemStatus::Unavailable);

    for (int number : {PatchNo::UI_Exchange_InitializeExchange, PatchNo::UI_Exchange_SetAutoSelectMaxAmount,
                       PatchNo::UI_WorkshopLevelUp_UpdateResourceDisplay, PatchNo::UI_WorkshopUpgradeProgress_LevelUp,
                       PatchNo::UI_WorkshopUpgradeSuccessItem_SetActorImage, PatchNo::UI_AthenaFix_SetAthenaIcon,
                       PatchNo::UI_AthenaUpGrade_OnClickAthenaInfo, PatchNo::UI_AthenaUpGradeItem_InitItemStatus,
                       PatchNo::UI_AthenaInfo_OnClose, PatchNo::UI_AthenaUpgradeSuccess_CloseView,
                       PatchNo::UI_AthenaHealthBar_RefreshHealthBar, PatchNo::UI_Repair_Repair,
                       PatchNo::UI_Unseal_IsFixAll})
        EXPECT_TRUE(PatchNo::IsKnown(number)) << number;
    // The counterpart of the loop above: without numbers that must be refused, a lookup answering
    // true to everything would pass.
    for (int number : {17000, 17012, 17024, 17077, 17126, 17399}) EXPECT_FALSE(PatchNo::IsKnown(number)) << number;
}

}  // namespace
