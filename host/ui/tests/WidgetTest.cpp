/*
 * Drives sliders, images and layout groups through a real canvas and checks the numbers they end
 * up with. Slider values go in by setter or injected pointer and come out through a change
 * listener and the fill's anchors. Layout results are read as world corners relative to the
 * group's own top-left corner, so they don't depend on where the group stands. Each layout test
 * first forces a rebuild, then changes the group and its children and lets a frame step pick the
 * changes up.
 */
#include <gtest/gtest.h>

#include "host/testing/UiFixture.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/Slider.h"
#include "host/ui/VerticalLayoutGroup.h"

namespace {

using namespace Host;
using Testing::ExpectNear;

class WidgetTest : public Testing::UiFixture {};

TEST_F(WidgetTest, SliderValuesClampNotifyOnChangeAndFollowThePointer) {
    // 400 wide at the screen's centre: x from 300 to 700.
    Image* track = MakeImage("Track", canvas->transform(), {}, {400, 20});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", track->transform(), {}, {0, 0});
    slider->SetFillRect(fill);
    std::vector<float> heard;
    slider->onValueChanged().Add([&](float v) { heard.push_back(v); });
    // The listener is already attached and the maximum goes first without a notification, so the
    // first value heard is the 10 that the new minimum forces.
    slider->SetMaxValue(20);
    slider->SetMinValue(10);
    EXPECT_EQ(slider->value(), 10.0f) << "raising the minimum moves the value with it";

    slider->SetValue(15);
    slider->SetValue(15);
    slider->SetValue(99);
    slider->SetValueWithoutNotify(12);
    // The second 15 changes nothing and is not heard, 99 arrives clamped to 20, and the silent 12
    // is absent though it is now the value: (12 - 10) / (20 - 10) = 0.2.
    EXPECT_EQ(heard, (std::vector<float>{10, 15, 20}));
    EXPECT_NEAR(slider->normalizedValue(), 0.2f, 1e-5f);
    EXPECT_NEAR(fill->anchorMax().x, 0.2f, 1e-5f);
    slider->SetWholeNumbers(true);
    slider->SetValue(17.4f);
    EXPECT_EQ(slider->value(), 17.0f);

    heard.clear();
    // (600 - 300) / 400 = 0.75 gives 10 + 7.5 = 17.5, which whole numbers turn into 18. The move
    // past the end clamps to 20, and the one made after interaction is switched off is not heard,
    // although the button is still down.
    InputInjector::PressMouseAt({600, 250});  // three quarters along
    Step();
    MoveMouse({800, 250});  // past the end
    slider->SetInteractable(false);
    MoveMouse({400, 250});
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_EQ(heard, (std::vector<float>{18, 20}));
}

TEST_F(WidgetTest, ImagesTakeTheirNativeSizeFromTheSpriteRegion) {
    auto texture = std::make_shared<Texture2D>(256, 128);
    Image* icon = MakeImage("Icon", canvas->transform(), {}, {10, 10});
    // The region differs in size from both the 256 x 128 texture and the 10 x 10 rectangle, so 64
    // x 32 can come only from the region.
    icon->SetSprite(Sprite::Create(texture, Rect(64, 0, 64, 32)));
    icon->SetNativeSize();
    ExpectNear(icon->rectTransform()->rect().size(), {64, 32});
    icon->SetSprite(Sprite::Create(texture));
    EXPECT_EQ(icon->preferredWidth(), 256.0f) << "a sprite without a region covers its texture";
}

TEST_F(WidgetTest, HorizontalLayoutPlacesActiveChildrenSideBySide) {
    RectTransform* row = MakeRect("Row", canvas->transform(), {}, {200, 100});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({10, 0, 5, 0});
    layout->SetSpacing(4);
    // The layout must overwrite this offset. The hidden child is 500 wide, so counting it would
    // visibly shift B.
    RectTransform* a = MakeRect("A", row, {77, 77}, {50, 20});
    RectTransform* hidden = MakeRect("Hidden", row, {}, {500, 20});
    RectTransform* b = MakeRect("B", row, {}, {30, 40});
    // A corner pivot shows that placement goes by the child's edges, not by its pivot.
    b->SetPivot({0, 0});
    hidden->gameObject()->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // Row's top-left corner is (-100, 50) in its own units.
    auto corners = a->GetWorldCorners();
    const Vector3 origin = row->TransformPoint({-100, 50, 0});
    ExpectNear(corners[1] - origin, {10, -5, 0});  // A's top-left
    ExpectNear(b->GetWorldCorners()[1] - origin, {10 + 50 + 4, -5, 0});
    EXPECT_NEAR(b->rect().height, 40, 1e-3f);

    // Centred in the free space, and kept up to date each frame.
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    hidden->gameObject()->SetActive(true);
    hidden->SetSizeDelta({20, 20});
    Step();
    const float total = 50 + 4 + 20 + 4 + 30;
    // Padding leaves 190 x 95 free. The children and gaps take 108, so the row starts at 10 + 41 =
    // 51, and the revealed child follows A at 51 + 54 = 105.
    const float left = 10 + (190 - total) / 2;
    ExpectNear(a->GetWorldCorners()[1] - origin, {left, -5 - (95 - 20) / 2.0f, 0});
    ExpectNear(hidden->GetWorldCorners()[1] - origin, {left + 54, -5 - (95 - 20) / 2.0f, 0});
}

TEST_F(WidgetTest, VerticalLayoutStacksActiveChildrenTopDown) {
    RectTransform* column = MakeRect("Column", canvas->transform(), {}, {100, 200});
    auto* layout = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({10, 0, 5, 0});
    layout->SetSpacing(4);
    RectTransform* a = MakeRect("A", column, {77, 77}, {50, 20});
    RectTransform* hidden = MakeRect("Hidden", column, {}, {20, 500});
    RectTransform* b = MakeRect("B", column, {}, {30, 40});
    b->SetPivot({0, 0});
    hidden->gameObject()->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    const Vector3 origin = column->TransformPoint({-50, 100, 0});
    ExpectNear(a->GetWorldCorners()[1] - origin, {10, -5, 0});
    ExpectNear(b->GetWorldCorners()[1] - origin, {10, -5 - 20 - 4, 0});
    EXPECT_NEAR(b->rect().width, 30, 1e-3f);
    // Along the stack, padding, heights and the gap add up to 69; across it, only the widest
    // active child counts, 10 + 50 = 60.
    EXPECT_NEAR(layout->LayoutSize(1, true), 5 + 20 + 4 + 40, 1e-3f);
    EXPECT_NEAR(layout->LayoutSize(0, true), 10 + 50, 1e-3f);

    // Centred in the free space, and kept up to date each frame.
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    hidden->gameObject()->SetActive(true);
    hidden->SetSizeDelta({20, 20});
    Step();
    const float total = 20 + 4 + 20 + 4 + 40;
    // The stack takes 88 of the free 195, so it starts 58.5 down. Across, each child is centred by
    // its own width: A at 30, the narrower one at 45.
    const float top = 5 + (195 - total) / 2;
    ExpectNear(a->GetWorldCorners()[1] - origin, {10 + (90 - 50) / 2.0f, -top, 0});
    ExpectNear(hidden->GetWorldCorners()[1] - origin, {10 + (90 - 20) / 2.0f, -top - 24, 0});
}

}  // namespace
