/*
 * Drives the UI controls through setter calls and simulated clicks, and checks both the state they
 * end in and the callbacks heard on the way. Listeners append to a local list or counter, so a
 * silent change shows as an entry that is absent. Clicks use screen coordinates while images are
 * placed from the canvas's centre at (500, 250), so an image at (-200, 0) is clicked at (300,
 * 250).
 */
#include <gtest/gtest.h>

#include "host/testing/UiFixture.h"
#include "host/ui/Dropdown.h"
#include "host/ui/InputField.h"
#include "host/ui/SelectHandlers.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"

namespace {

using namespace Host;

class ControlsTest : public Testing::UiFixture {};

TEST_F(ControlsTest, AGroupKeepsOneToggleOnAndClicksFlipThem) {
    ToggleGroup* group = Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeImage("A", canvas->transform(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Toggle>();
    Toggle* b = MakeImage("B", canvas->transform(), {200, 0}, {100, 100})->gameObject()->AddComponent<Toggle>();
    std::vector<std::string> heard;
    a->onValueChanged().Add([&](bool on) { heard.push_back(std::string("A") + (on ? "1" : "0")); });
    b->onValueChanged().Add([&](bool on) { heard.push_back(std::string("B") + (on ? "1" : "0")); });
    a->SetGroup(group);
    b->SetGroup(group);
    EXPECT_TRUE(group->IsRegistered(a));
    a->SetIsOn(true);
    // The group switches a off before b reports its own change, hence A0 ahead of B1.
    b->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"A1", "A0", "B1"}));
    b->SetIsOn(false);
    EXPECT_TRUE(b->isOn()) << "the group allows no switching off";

    heard.clear();
    Click({300, 250});  // A
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    // Both changes are silent, b's and the one the group makes to a: the list still holds just the
    // click's two entries.
    b->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(a->isOn()) << "the group still switches the others off";
    EXPECT_EQ(heard, (std::vector<std::string>{"B0", "A1"}));

    // b is on here. The false asks for no callbacks, so b goes off unheard.
    group->NotifyToggleOn(a, false);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(heard.size(), 2u) << "switched off without callbacks";
    group->UnregisterToggle(b);
    EXPECT_FALSE(group->IsRegistered(b));
    group->SetAllowSwitchOff(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, ASwappedEventKeepsTheWidgetsListenersUnheard) {
    auto* slider = Create("S")->AddComponent<Slider>();
    auto* field = Create("F")->AddComponent<InputField>();
    auto* dropdown = Create("D")->AddComponent<Dropdown>();
    int heard = 0;
    slider->onValueChanged().Add([&](float) { ++heard; });
    field->onValueChanged().Add([&](std::string) { ++heard; });
    dropdown->onValueChanged().Add([&](int) { ++heard; });
    dropdown->SetOptions({"a", "b", "c"});

    // Swap returns the event it takes out, here the one holding the counting listener. Until that
    // is put back the value still changes, but the count stays 0.
    auto own = slider->valueChangedEvent().Swap(nullptr);
    slider->SetValue(0.5f);
    slider->valueChangedEvent().Swap(own);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(heard, 0);
    slider->SetValue(0.7f);
    field->SetText("x");
    // Three options give indexes 0 to 2, so 9 ends as 2.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(heard, 3);
}

TEST_F(ControlsTest, ADropdownShowsAndHidesItsListOnClicks) {
    Image* box = MakeImage("Box", canvas->transform(), {}, {200, 50});
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    GameObject* list = CreateChild("List", box->gameObject());
    // Starts inactive, so its active state after the first click comes from the dropdown.
    list->SetActive(false);
    dropdown->SetListTemplate(list);
    Click({500, 250});
    EXPECT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(list->activeSelf());
    Click({500, 250});
    EXPECT_FALSE(list->activeSelf());
}

// Lets every pointer through while enabled.
class PassThrough : public Behaviour, public ICanvasRaycastFilter {
public:
    // False refuses the point, so the panel's raycast misses.
    bool IsRaycastLocationValid(Vector2, const Camera*) const override { return false; }
};

TEST_F(ControlsTest, ARaycastFilterOnAnAncestorLetsPointersThrough) {
    Image* below = MakeImage("Below", canvas->transform(), {}, {1000, 500});
    Image* panel = MakeImage("Panel", canvas->transform(), {}, {1000, 500});
    MakeImage("Icon", panel->transform(), {}, {100, 100});
    Record(below->gameObject());
    auto* filter = panel->gameObject()->AddComponent<PassThrough>();
    EXPECT_FALSE(panel->Raycast({500, 250}, nullptr));
    // A disabled filter is not asked.
    filter->SetEnabled(false);
    EXPECT_TRUE(panel->Raycast({500, 250}, nullptr));
}

}  // namespace
