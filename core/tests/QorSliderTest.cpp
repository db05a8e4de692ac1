/*
 * Checks a slider's rounding, its pointer events and its tweened value changes. The first test
 * works the slider with the mouse over a track image, while the second needs no image, since it
 * sets values and lets frames pass.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/QorSlider.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;

class QorSliderTest : public Testing::UiFixture {};

TEST_F(QorSliderTest, WholeNumbersRoundHalvesToEvenAndPressesAreReported) {
    Image* track = MakeImage("Track", canvas->transform(), {}, {400, 20});
    auto* slider = track->gameObject()->AddComponent<Qor::UI::QorSlider>();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(2.5f);
    EXPECT_EQ(slider->value(), 2.0f);
    slider->SetValue(3.5f);
    EXPECT_EQ(slider->value(), 4.0f);

    std::vector<std::string> heard;
    slider->onPointerDown().Add([&] { heard.push_back("down"); });
    slider->onPointerUp().Add([&] { heard.push_back("up"); });
    slider->onDrag().Add([&] { heard.push_back("drag"); });
    InputInjector::PressMouseAt({600, 250});
    Step();
    // On a track from x 300 to 700 this point is 350 along, 8.75 of 10, which rounds to the 9
    // expected below.
    MoveMouse({650, 250});
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_EQ(slider->value(), 9.0f);
}

TEST_F(QorSliderTest, ATweenedValueMovesOverFramesAndEveryStepIsHeard) {
    auto* slider = Create("S")->AddComponent<Qor::UI::QorSlider>();
    slider->Tween = true;
    slider->TweenTime = 0.3f;
    std::vector<float> heard;
    slider->onValueChanged().Add([&](float v) { heard.push_back(v); });
    slider->SetValue(1.0f);
    // With tweening on, the setter leaves the value where it was; frames have to pass first.
    EXPECT_EQ(slider->value(), 0.0f);
    slider->SetValue(0.5f);  // replaces the first tween
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    ASSERT_GE(heard.size(), 2u);
    // A first tween still running towards 1 would push some heard value above 0.5.
    EXPECT_LE(*std::max_element(heard.begin(), heard.end()), 0.5f + 1e-4f);
}

}  // namespace
