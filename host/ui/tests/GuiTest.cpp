#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/UiFixture.h"
#include "host/ui/Gui.h"

namespace {

using namespace Host;

// Two buttons, one under the other, as a debug overlay lays them out.
class Panel : public GuiBehaviour {
public:
    std::vector<std::string> pressed;
    int passes = 0;

protected:
    void OnGUI() override {
        ++passes;
        if (Gui::Button(Rect(20, 20, 300, 60), "Top"))
            pressed.push_back("Top");
        else if (Gui::Button(Rect(20, 100, 300, 60), "Bottom"))
            pressed.push_back("Bottom");
    }
};

class GuiTest : public Testing::UiFixture {};

TEST_F(GuiTest, ButtonsAnswerAReleaseOverThemOncePerFrame) {
    auto* panel = Create("Panel")->AddComponent<Panel>();
    Step(2);
    EXPECT_EQ(panel->passes, 2);
    Click({100, 500 - 40});   // inside Top (measured from the top-left corner)
    Click({100, 500 - 130});  // inside Bottom
    Click({100, 40});         // below both
    EXPECT_EQ(panel->pressed, (std::vector<std::string>{"Top", "Bottom"}));
    panel->SetEnabled(false);
    const int passes = panel->passes;
    Step(2);
    EXPECT_EQ(panel->passes, passes);

    ASSERT_NE(Gui::skin(), nullptr);
    Gui::skin()->button.fontSize = 30;
    RestartHost();
    EXPECT_EQ(Gui::skin()->button.fontSize, 0);  // each host has its own skin
}

}  // namespace
