// The screens where gathered materials are spent, on the map zones' scene: the forge's exchange
// choice and its confirmation to the workshop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Script/Game/Map/WorkshopUpgrade.h"
#include "game/Script/Game/UI/UI_Exchange.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeProgress.h"
#include "game/tests/ZoneFixture.h"
#include "host/ui/Button.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"

namespace {

using GameTest::ZoneFixture;
using Kind = Brask::GameEnum::WorkshopType;
using ResourceId = Brask::GameEnum::ResourceId;
using Type = Unit::UnitType;
constexpr int kForge = 30003;

class MaterialScreensTest : public ZoneFixture {
protected:
    int Have(ResourceId id) { return player->resourceManager.GetResourceById(id)->amount; }
    void Gain(ResourceId id, int amount) { player->resourceManager.ChangeResource(id, amount, false); }
    Unit* ForgeUnit() {
        Unit* unit = MakeUnit(Type::Object, [](Host::GameObject& g) {
            Volume(g);
            auto* zone = g.AddComponent<WorkshopUpgrade>();
            zone->_workshopType = Kind::Exchange;
            zone->_root = &g;
        });
        unit->SetID(kForge);
        Step();
        return unit;
    }
    // An exchange view with its counts, slider and button, bound as the forge binds it.
    UI_Exchange* Exchange(Unit* unit) {
        Host::GameObject* g = Create("Forge");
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
        view->InitializeExchange(ResourceId::Iron, ResourceId::Copper, 4, unit, 3, true);
        return view;
    }
    // "source target colour slider-on confirm-on".
    std::string Drawn() {
        const bool red = source->color().g == 0;
        return source->text() + " " + target->text() + (red ? " red" : " white") +
               (slider->interactable() ? " on" : " off") + (confirm->interactable() ? " on" : " off");
    }
    Host::Text* source = nullptr;
    Host::Text* target = nullptr;
    Host::Slider* slider = nullptr;
    Host::Button* confirm = nullptr;
};

TEST_F(MaterialScreensTest, TheExchangeChoiceFollowsTheStoredIron) {
    struct Case {
        int iron;
        int max;
        std::string drawn;
    };
    for (const Case& c :
         std::vector<Case>{{10, 2, "8 2 white on on"}, {3, 0, "4 1 red off off"}, {0, 0, "4 1 red off off"}}) {
        SCOPED_TRACE(c.iron);
        Gain(ResourceId::Iron, c.iron - Have(ResourceId::Iron));
        UI_Exchange* view = Exchange(nullptr);
        EXPECT_EQ(view->GetMaxExchangeAmount(), c.max);
        EXPECT_EQ(view->GetCurrentExchangeAmount(), c.max);
        EXPECT_EQ(slider->maxValue(), static_cast<float>(c.max));
        EXPECT_EQ(Drawn(), c.drawn);
        view->gameObject()->world().Destroy(view->gameObject());
        Step();
    }

    // Gaining iron while open raises the maximum and the preselected choice; copper changes nothing.
    Gain(ResourceId::Iron, 5 - Have(ResourceId::Iron));
    UI_Exchange* view = Exchange(nullptr);
    EXPECT_EQ(view->GetMaxExchangeAmount(), 1);
    Gain(ResourceId::Iron, 12);
    EXPECT_EQ(view->GetMaxExchangeAmount(), 4);
    EXPECT_EQ(Drawn(), "16 4 white on on");
    view->SetExchangeAmount(1);
    Gain(ResourceId::Copper, 3);
    EXPECT_EQ(view->GetCurrentExchangeAmount(), 1);

    // The slider rounds halves to the even neighbour; amounts set in code are clamped.
    for (const auto& [value, amount] : std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}, {0.4f, 0}}) {
        slider->SetValue(value);
        EXPECT_EQ(view->GetCurrentExchangeAmount(), amount) << value;
    }
    EXPECT_FALSE(confirm->interactable());  // nothing chosen
    view->SetExchangeAmount(9);
    EXPECT_EQ(view->GetCurrentExchangeAmount(), 4);
    view->SelectMinAmount();
    EXPECT_EQ(Drawn(), "4 1 white on on");

    // The quick operations only select: the store stays as it is.
    view->QuickExchangeAmount(2);
    view->QuickExchangeMaxAmount();
    view->QuickExchangeAmount(5);
    EXPECT_EQ(Have(ResourceId::Iron), 17);
    EXPECT_EQ(view->GetCurrentExchangeAmount(), 4);
}

TEST_F(MaterialScreensTest, ConfirmingAsksTheForgeForItsCountdownAndClosesWithTheStoreUnchanged) {
    ForgeUnit();
    Gain(ResourceId::Iron, 10);
    WalkTo({});
    auto* view = Open<UI_Exchange>("Forge");
    ASSERT_NE(view, nullptr);
    Host::Ref<Host::GameObject> g(view->gameObject());
    EXPECT_EQ(view->GetMaxExchangeAmount(), 2);
    view->OnConfirmButtonClicked();  // the forge's view has no slider: nothing chosen, it stays
    EXPECT_EQ(Views().GetOpenView("ForgeProgress"), nullptr);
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
    EXPECT_EQ(Have(ResourceId::Iron), 10);
    EXPECT_EQ(Have(ResourceId::Copper), 0);
}

}  // namespace
