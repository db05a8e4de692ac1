#include <gtest/gtest.h>

#include "core/Runtime/UI/ContentSlider.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;

class ContentSliderTest : public Testing::UiFixture {};

TEST_F(ContentSliderTest, ASlideMovesInEqualStepsThenRotatesThePanels) {
    auto* slider = Create("Slider")->AddComponent<Qor::ContentSlider>();
    EXPECT_EQ(slider->Slide(Qor::SlideDirection::RightToLeft, false), nullptr) << "fewer than two panels";
    std::vector<RectTransform*> panels;
    for (int i = 0; i < 3; ++i) {
        RectTransform* p = MakeRect("P" + std::to_string(i), canvas->transform(), {100.0f * i, 0}, {100, 50});
        panels.push_back(p);
        slider->rectTransforms.emplace_back(p);
    }
    panels[2]->gameObject()->SetActive(false);
    const float x0 = panels[0]->position().x;
    const float width = panels[0]->GetWorldCorners()[2].x - panels[0]->GetWorldCorners()[0].x;

    EXPECT_EQ(slider->Slide(Qor::SlideDirection::RightToLeft, false), panels[2]->gameObject());
    EXPECT_TRUE(slider->IsSliding());
    EXPECT_TRUE(panels[2]->gameObject()->activeSelf());
    std::vector<float> xs{panels[0]->position().x};
    for (int i = 0; i < 10; ++i) {
        if (i == 4) {
            EXPECT_EQ(slider->Slide(Qor::SlideDirection::LeftToRight, false), panels[2]->gameObject());
        }
        Step();
        xs.push_back(panels[0]->position().x);
    }
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], -width / 10, 1e-3f);
    EXPECT_FALSE(slider->IsSliding());
    EXPECT_EQ(slider->EnabledGameObject(), panels[1]->gameObject());
    EXPECT_EQ(slider->rectTransforms.back().Get(), panels[0]);
    EXPECT_FALSE(panels[0]->gameObject()->activeSelf());
    EXPECT_NEAR(panels[0]->position().x, panels[2]->position().x + width, 1e-3f) << "waits on the incoming side";
    EXPECT_NEAR(panels[1]->position().x, x0, 1e-3f);
}

}  // namespace
