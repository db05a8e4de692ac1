/*
 * Checks how canvases map screen points to local points in overlay, camera and world mode, how a
 * scaler changes that mapping, and how nested canvas groups combine. The tests build rectangles on
 * the fixture's canvas, set modes or sizes, and compare the results with figures worked out by
 * hand. Those figures rest on a screen of 1000 by 500 pixels, whose centre (500, 250) is the
 * canvas origin.
 */
#include <gtest/gtest.h>

#include "host/render/Camera.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransformUtility.h"

namespace {

using namespace Host;
using Testing::ExpectNear;

class CanvasTest : public Testing::UiFixture {
protected:
    Camera* MakeCamera() {
        GameObject* g = Create("Camera");
        // The world canvas below is given no camera and has to fall back on the main one, which
        // this tag marks.
        g->SetTag("MainCamera");
        auto* cam = g->AddComponent<Camera>();
        cam->SetFieldOfView(90.0f);  // half the view's height at distance d is d
        return cam;
    }
    Vector2 Local(const RectTransform* rt, Vector2 screen, const Camera* cam) {
        // Starts far from the expected points, so a conversion that leaves `local` unwritten
        // cannot pass for a correct {0, 0}.
        Vector2 local{-1e6f, -1e6f};
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen, cam, local));
        return local;
    }
};

// A screen point, the local point it should map to, and whether the rectangle contains it.
struct PointCase {
    Vector2 screen;
    Vector2 local;
    bool inside;
};

TEST_F(CanvasTest, OverlayScreenPointsMapToLocalPointsPixelForPixel) {
    RectTransform* rt = MakeRect("Box", canvas->transform(), {100, 50}, {200, 100});
    // The box's pivot is at screen (600, 300); it spans 500-700 by 250-350.
    const PointCase cases[] = {
        {{600, 300}, {0, 0}, true},    {{500, 250}, {-100, -50}, true}, {{699, 349}, {99, 49}, true},
        {{700, 300}, {100, 0}, false}, {{10, 10}, {-590, -290}, false},
    };
    // The lower left corner (500, 250) counts as inside but (700, 300), on the right edge, does
    // not. A point outside still converts: (10, 10) gives (-590, -290).
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(Local(rt, c.screen, nullptr), c.local);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rt, c.screen, nullptr), c.inside);
    }
    // A point placed at a screen position with depth 0 lands there in the canvas.
    RectTransform* marker = MakeRect("Marker", canvas->transform(), {}, {10, 10});
    // The anchored position counts from the canvas centre: 250 - 500 = -250 and 125 - 250 = -125.
    marker->SetPosition({250, 125, 0});
    ExpectNear(marker->anchoredPosition(), {-250, -125});
}

TEST_F(CanvasTest, ScalerScalesTheCanvasToTheReferenceResolution) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({500, 250});
    // Applies the scaler at once, without a frame: 1000 / 500 and 500 / 250 both give 2, which
    // leaves the canvas 500 units wide.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-4f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 500, 1e-3f);
    RectTransform* rt = MakeRect("Box", canvas->transform(), {100, 50}, {20, 20});
    // The box's offset is scaled too: 500 + 100 * 2 = 700 and 250 + 50 * 2 = 350. The 20 pixels
    // further right in the next check are 10 units.
    ExpectNear(Local(rt, {700, 350}, nullptr), {0, 0});
    ExpectNear(Local(rt, {720, 350}, nullptr), {10, 0});
    // A new screen size takes effect on the next frame.
    Screen::SetResolution(2000, 1000);
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), 4.0f, 1e-4f);
    ExpectNear(Local(rt, {1400, 700}, nullptr), {0, 0});

    // Twice as wide as the reference, as tall: width alone says 4, height 2, half-way is 2^1.5.
    scaler->SetMatchWidthOrHeight(0.5f);
    // The size is passed in, so the screen stays as it is. The blend averages exponents, not
    // ratios: a plain mean of 4 and 2 would be 3, not 2.83.
    EXPECT_NEAR(scaler->ScaleFor(2000, 500), std::exp2(1.5f), 1e-4f);
}

TEST_F(CanvasTest, CameraAndWorldCanvasesSeePointsThroughTheirCamera) {
    Camera* cam = MakeCamera();
    Canvas* cc = MakeCanvas("CameraCanvas", 0);
    cc->SetRenderMode(RenderMode::ScreenSpaceCamera);
    cc->SetPlaneDistance(10);
    cc->SetWorldCamera(cam);
    // At distance 10 the view is 20 high and 40 wide: 0.04 world units per canvas unit.
    RectTransform* box = MakeRect("Box", cc->transform(), {}, {100, 100});
    const PointCase cameraCases[] = {
        {{500, 250}, {0, 0}, true}, {{750, 250}, {250, 0}, false}, {{525, 200}, {25, -50}, true}};
    // One pixel is one canvas unit here, so (525, 200) is 25 right and 50 down, on the box's
    // bottom edge, which counts as inside.
    for (const PointCase& c : cameraCases) {
        SCOPED_TRACE(testing::Message() << "camera canvas " << c.screen.x << "," << c.screen.y);
        ExpectNear(Local(box, c.screen, cam), c.local);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*box, c.screen, cam), c.inside);
    }
    EXPECT_EQ(cc->EventCamera(), cam);

    Canvas* wc = MakeCanvas("WorldCanvas", 0);
    wc->SetRenderMode(RenderMode::WorldSpace);
    auto* wrt = wc->rectTransform();
    wrt->SetSizeDelta({4, 2});
    wrt->SetPosition({0, 0, 5});
    EXPECT_EQ(wc->EventCamera(), cam) << "a world canvas without a camera uses the main camera";
    // At distance 5 the view is 10 high, 20 wide.
    ExpectNear(Local(wrt, {750, 250}, cam), {5, 0});
    // 1000 pixels span 20 units, 0.02 each: 50 pixels right is 1 and 25 up is 0.5, within the 4 by
    // 2 canvas.
    ExpectNear(Local(wrt, {550, 275}, cam), {1, 0.5f});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*wrt, {550, 275}, cam));
    // Turned away from the camera's line of sight, the plane is never met.
    wrt->SetRotation(Quaternion::Euler(0, 90, 0));
    Vector2 unused;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*wrt, {500, 250}, cam, unused));
}

TEST_F(CanvasTest, AlphaGroupsMultiplyAndStopAtAGroupThatIgnoresItsParents) {
    RectTransform* outer = MakeRect("Outer", canvas->transform(), {}, {10, 10});
    RectTransform* inner = MakeRect("Inner", outer, {}, {10, 10});
    Image* image = MakeImage("Image", inner, {}, {10, 10});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    image->SetColor({1, 1, 1, 0.5f});
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.4f);
    // 0.5 of the image's own colour, times 0.5, times 0.4.
    EXPECT_NEAR(image->EffectiveAlpha(), 0.1f, 1e-5f);
    outerGroup->SetInteractable(false);
    outerGroup->SetBlocksRaycasts(false);
    // The inner group still allows both; the outer one alone blocks them.
    EXPECT_FALSE(CanvasGroup::InteractableAt(image->gameObject()));
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(image->gameObject()));
    innerGroup->SetIgnoreParentGroups(true);
    // The outer group drops out, leaving 0.5 * 0.4.
    EXPECT_NEAR(image->EffectiveAlpha(), 0.2f, 1e-5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(image->gameObject()));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(image->gameObject()));
    // Disabling the group also ends its ignoring of parents, so the outer 0.5 counts again: 0.5 *
    // 0.5 = 0.25.
    innerGroup->SetEnabled(false);
    EXPECT_NEAR(image->EffectiveAlpha(), 0.25f, 1e-5f) << "a disabled group counts for nothing";
}

}  // namespace
