/*
 * Tests the UI helpers on a canvas with a fixed frame time: tweens, screen shake, rectangle edits,
 * sorting order, child lookup, effect capture and selection colours. A test builds its objects,
 * starts an effect, then steps frames and reads the result, so the number of steps matters
 * wherever something runs over time. The shake is static state shared by all cameras and the debug
 * switch is global too, so TearDown ends both before the next test.
 */
#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/FrameworkHooks.h"
#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/RectTransformHelper.h"
#include "core/Runtime/UI/TweenRunner.h"
#include "core/Runtime/UI/UIHelper.h"
#include "core/Runtime/UI/UiParticlePost.h"
#include "core/Runtime/UI/UiUtilities.h"
#include "host/object/Layers.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/RenderTexture.h"
#include "host/render/Renderer.h"
#include "host/testing/LogCapture.h"
#include "host/testing/SteppedFixture.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Button.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"

namespace {

using namespace Host;
using Qor::Utility::FloatTween;
using Shake = QorCore::Script::UI::CameraShakeHelper;
// One thirty-second of a second, which a float holds exactly, so frame times add up without
// rounding: a tween of 0.125 takes four frames.
constexpr float kFrame = 0.03125f;

class UiUtilitiesTest : public Testing::Stepped<Testing::UiFixture, kFrame> {
protected:
    void SetUp() override {
        Stepped::SetUp();
        Qor::FrameworkHooks::Install();
        Qor::D::SetEnable(true);
    }
    void TearDown() override {
        // A shake left running would make the next test's shake be ignored, and the last shake
        // test does leave one running.
        Shake::StopShakeScreen();
        Qor::D::SetEnable(false);
        Stepped::TearDown();
    }
    // The tween keeps the raw pointer in its callback, so the vector must outlive it. A null out
    // gives a tween without a listener, which ValidTarget reports as false.
    FloatTween Tween(float from, float to, float duration, std::vector<float>* out) {
        FloatTween t;
        t.SetStartValue(from);
        t.SetTargetValue(to);
        t.SetDuration(duration);
        if (out) t.AddOnChangedCallback([out](float v) { out->push_back(v); });
        return t;
    }
};

TEST_F(UiUtilitiesTest, AFloatTweenReportsTheClampedValueOnlyWithAListener) {
    std::vector<float> got;
    FloatTween t = Tween(2, 4, 1, &got);
    // Progress is clamped to 0..1 before mixing 2 and 4: 0.5 gives 3, -1 counts as 0 and gives 2,
    // 7 counts as 1 and gives 4.
    for (float p : {0.5f, -1.0f, 7.0f}) t.TweenValue(p);
    EXPECT_EQ(got, (std::vector<float>{3, 2, 4}));
    FloatTween bare = Tween(2, 4, 1, nullptr);
    EXPECT_FALSE(bare.ValidTarget());
    // There is no value to compare here; the call only has to return without a listener to tell.
    bare.TweenValue(0.5f);
}

TEST_F(UiUtilitiesTest, TheRunnerStepsFromOneFrameToExactlyOne) {
    auto* host = Create("Host")->AddComponent<Behaviour>();
    Qor::Utility::TweenRunner<FloatTween> runner;
    std::vector<float> got;

    runner.Init(host);
    Step();  // a frame with a delta
    runner.StartTween(Tween(0, 1, 0.125f, &got));
    // Four frames cover 0.125 seconds; the two extra ones would show a value past the end, since
    // the last must be exactly 1.
    for (int i = 0; i < 6; ++i) Step();
    ASSERT_GE(got.size(), 2u);
    // The first value is already one frame in, 0.03125 / 0.125 = 0.25, and not the start value 0.
    EXPECT_NEAR(got.front(), Time::DeltaTime() / 0.125f, 1e-4f);
    EXPECT_EQ(got.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));

    got.clear();
    runner.StartTween(Tween(5, 9, 0, &got));
    EXPECT_EQ(got, (std::vector<float>{9})) << "duration 0: the end at once";

    got.clear();
    runner.StartTween(Tween(0, 10, 1, &got));
    Step();
    std::vector<float> second;
    runner.StartTween(Tween(0, 1, 0.0625f, &second));
    // Counted after the second start, so a single further step of the first tween would raise the
    // size and fail the check below.
    const std::size_t firstCount = got.size();
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(got.size(), firstCount) << "the first tween stopped where it was";
    EXPECT_EQ(second.back(), 1.0f);

    got.clear();
    runner.StartTween(Tween(0, 1, 1, nullptr));  // no target: nothing to drive
    // The tween runs as a coroutine on this host, and an inactive object cannot run one, so the
    // runner has to deliver the end value within StartTween.
    host->gameObject()->SetActive(false);
    runner.StartTween(Tween(3, 6, 1, &got));
    EXPECT_EQ(got, (std::vector<float>{6})) << "an inactive host jumps to the end";

    Testing::LogCapture log;
    Qor::Utility::TweenRunner<FloatTween> unset;
    unset.StartTween(Tween(0, 1, 1, &got));
    EXPECT_TRUE(log.Contains("Coroutine container not configured... did you forget to call Init?", LogType::Warning));
    // Still the single 6 from before: without Init the runner warns and reports no value, not even
    // the end.
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(UiUtilitiesTest, TheScreenShakeMovesInTheGroundPlaneAndRestores) {
    auto* cam = Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetLocalPosition({1, 2, 3});
    int ended = 0;
    // The callback counts in a local variable, so the shake must end within this test; the loop
    // below sees to that.
    Shake::ShakeScreenRandomOffset(cam, 0.25f, 0.5f, true, [&] { ++ended; });
    EXPECT_TRUE(Shake::IsShakingScreen());
    auto* other = Create("Other")->AddComponent<Camera>();
    Shake::ShakeScreenRandomOffset(other, 1, 5, false);  // ignored
    Vector3 last = cam->transform()->localPosition();
    // The cap of 60 frames turns a shake that never ends into a failed check instead of a hang.
    for (int i = 0; i < 60 && Shake::IsShakingScreen(); ++i) {
        Step();
        const Vector3 p = cam->transform()->localPosition();
        EXPECT_EQ(p.y, 2.0f);
        // The frame that ends the shake is left out, because putting the camera back may be a
        // longer jump than the limit of 0.03125 * 50 = 1.5625 for one step.
        if (Shake::IsShakingScreen()) {
            EXPECT_LE((p - last).Magnitude(), kFrame * 50 + 1e-3f);
        }
        last = p;
    }
    EXPECT_FALSE(Shake::IsShakingScreen());
    EXPECT_EQ(ended, 1);
    Testing::ExpectNear(cam->transform()->localPosition(), {1, 2, 3});
    // The second camera never moved, so the ignored call was neither run nor queued behind the
    // first shake.
    Testing::ExpectNear(other->transform()->localPosition(), {0, 0, 0});

    Shake::ShakeScreenRandomOffset(cam, 10, 0.5f, false);
    Step();
    Shake::StopShakeScreen();
    EXPECT_FALSE(Shake::IsShakingScreen());
    Shake::ShakeScreenRandomOffset(other, 10, 0.5f, false);
    EXPECT_TRUE(Shake::IsShakingScreen()) << "a new shake after the stop";
}

TEST_F(UiUtilitiesTest, RectangleEditsKeepThePivotAndPresetsMatch) {
    RectTransform* rt = MakeRect("R", canvas->transform(), {}, {100, 60});
    const Vector3 before = rt->position();
    Qor::RectTransformExtensions::SetSize(*rt, {140, 100});
    EXPECT_EQ(Qor::RectTransformExtensions::GetSize(*rt), (Vector2{140, 100}));
    // The size grows around the pivot, so the pivot's world position stays where it was.
    Testing::ExpectNear(rt->position(), before);
    EXPECT_NEAR(Qor::RectTransformHelper::GetWidthInWorldSpace(*rt), 140, 1e-3f);

    RectTransform* a = MakeRect("A", canvas->transform(), {}, {10, 10});
    RectTransform* b = MakeRect("B", canvas->transform(), {}, {10, 10});
    Qor::RectTransformExtensions::SetAnchor(*a, Qor::AnchorPresets::BottomStretch, 5, 6);
    Qor::RectTransformExtensions::SetAnchor(*b, Qor::AnchorPresets::VertStretchLeft, 5, 6);
    // BottomStretch gives the same anchors as VertStretchLeft: with a maximum of (0, 1) the
    // rectangle hangs on the parent's left edge, whatever the preset's name suggests.
    EXPECT_EQ(a->anchorMin(), b->anchorMin());
    EXPECT_EQ(a->anchorMax(), (Vector2{0, 1}));
    Qor::RectTransformExtensions::SetPivot(*a, Qor::PivotPresets::BottomCenter);
    EXPECT_EQ(a->pivot(), (Vector2{0.5f, 0}));
}

TEST_F(UiUtilitiesTest, SortingFollowsTheParentCanvasForSixFrames) {
    canvas->SetSortingOrder(10);
    GameObject* panel = CreateChild("Panel", canvas->gameObject());
    auto* sync = panel->AddComponent<Script::Utils::SyncCanvasSortLayer>();
    sync->isUI = true;
    sync->mOfferOrder = 3;
    Step();
    // The panel was created without a Canvas; the component adds one, and its order is the
    // parent's 10 plus the offset 3.
    auto* own = panel->GetComponent<Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting());
    EXPECT_EQ(own->sortingOrder(), 13);
    for (int i = 0; i < 6; ++i) Step();
    // A value the component would overwrite if it were still following the parent.
    own->SetSortingOrder(0);
    Step();
    EXPECT_EQ(own->sortingOrder(), 0) << "done after six frames";
    // A new offset starts the following again, and the next frame writes 10 + 5 = 15.
    sync->SetOffsetOrder(5);
    Step();
    EXPECT_EQ(own->sortingOrder(), 15);
}

TEST_F(UiUtilitiesTest, TypedChildComponentsAreFoundByPath) {
    GameObject* root = Create("Root");
    GameObject* item = CreateChild("Item", CreateChild("List", root));
    auto* cam = item->AddComponent<Camera>();
    EXPECT_EQ(Qor::UI::UIHelper::GetComponent<Camera>(root, "List/Item"), cam);
    // Item is not a direct child of Root, so the plain path fails and the search by name goes
    // deeper.
    EXPECT_EQ(Qor::UI::UIHelper::GetComponent<Camera>(root, "Item"), cam) << "fuzzy";
    EXPECT_EQ(Qor::UI::UIHelper::GetComponent<Camera>(root, "Missing"), nullptr);
    // Without a path only the root itself is asked, and its descendants are not searched.
    EXPECT_EQ(Qor::UI::UIHelper::GetComponent<Camera>(root), nullptr);
}

TEST_F(UiUtilitiesTest, AnEffectCaptureOwnsItsCameraCanvasCopiesAndTexture) {
    canvas->SetSortingOrder(7);
    RectTransform* effect = MakeRect("Effect", canvas->transform(), {30, -40}, {10, 10});
    auto* img = MakeRect("Img", canvas->transform(), {}, {100, 100})->gameObject()->AddComponent<RawImage>();
    // Starts inactive so that the check further down proves the capture switches the image on.
    img->gameObject()->SetActive(false);
    auto distortion = std::make_shared<Material>("Distortion");
    img->SetMaterial(distortion);
    // The canvas is off while the component is added and filled, so the capture is built only on
    // activation, when its targets and image are known. Added to an active canvas, it would be
    // enabled before those fields were set.
    canvas->gameObject()->SetActive(false);
    auto* post = canvas->gameObject()->AddComponent<UiParticlePost>();
    post->DrawTargets.emplace_back(effect);
    post->DrawTargets.emplace_back(nullptr);
    post->Img = img;
    canvas->gameObject()->SetActive(true);

    Camera* camera = post->cacheCamera();
    Canvas* cache = post->cacheCanvas();
    ASSERT_TRUE(camera && cache);
    EXPECT_EQ(camera->gameObject()->name(), "cacheCamera");
    EXPECT_EQ(camera->gameObject()->hideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(camera->cullingMask(), Layers::GetMask({"UI"}));
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(camera->clearFlags(), Camera::ClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(cache->gameObject()->name(), "cacheCanvas");
    EXPECT_EQ(cache->gameObject()->layer(), Layers::NameToLayer("UI"));
    EXPECT_EQ(cache->sortingOrder(), 7);
    EXPECT_EQ(cache->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(cache->worldCamera(), camera);
    ASSERT_EQ(cache->transform()->childCount(), 1) << "one copy; the empty entry is skipped";
    auto* copy = dynamic_cast<RectTransform*>(cache->transform()->GetChild(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->anchoredPosition(), (Vector2{30, -40}));
    const std::shared_ptr<RenderTexture> rt = post->renderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 1920);
    EXPECT_EQ(rt->height(), 1080);
    EXPECT_EQ(rt->depth(), 0);
    EXPECT_EQ(rt->graphicsFormat(), GraphicsFormat::R4G4B4A4_UNormPack16);
    // The camera draws into the same texture that the image shows; this link brings the effect
    // onto the canvas.
    EXPECT_EQ(camera->targetTexture(), rt);
    EXPECT_EQ(img->texture(), rt);
    EXPECT_TRUE(img->gameObject()->activeSelf());

    Step();
    EXPECT_EQ(distortion->GetFloat("_IndensityY"), 0.89f);
    EXPECT_EQ(distortion->GetFloat("_IndensityX"), 0.0f);
    post->StrengthX = 0.5f;
    post->Alpha = 0.25f;
    Step();
    EXPECT_EQ(distortion->GetFloat("_IndensityX"), 0.5f);
    EXPECT_EQ(distortion->GetFloat("_Alpha"), 0.25f);
    // With all three at 0 the material is not written at all, so the 9 set by hand survives. Zeros
    // therefore do not clear values written earlier.
    post->StrengthX = post->StrengthY = post->Alpha = 0.0f;
    distortion->SetFloat("_Alpha", 9);
    Step();
    EXPECT_EQ(distortion->GetFloat("_Alpha"), 9.0f) << "all at 0: left alone";

    // The refs notice destruction, while the raw pointers must not be used after the component is
    // disabled.
    const Ref<Camera> cameraRef(camera);
    const Ref<Canvas> cacheRef(cache);
    const Ref<RectTransform> copyRef(copy);
    post->SetEnabled(false);
    Step();
    EXPECT_FALSE(cameraRef || cacheRef || copyRef) << "destroyed with the copies";
    EXPECT_EQ(img->texture(), nullptr);
    EXPECT_FALSE(img->gameObject()->activeSelf());
    // Asking for the same size, depth and format returns a pooled texture, so getting the same
    // object back shows that it had been released.
    EXPECT_EQ(RenderTexture::GetTemporary(1920, 1080, 0, GraphicsFormat::R4G4B4A4_UNormPack16), rt)
        << "the texture was given back";
}

// The select colours follow real presses: the event system selects the pressed button, whose
// listener hands the selection on, and a press elsewhere deselects it.
TEST_F(UiUtilitiesTest, TheSelectColoursFollowPressesOnTheirButtonAndElsewhere) {
    Image* image = MakeImage("Tab", canvas->transform(), {-200, 0}, {200, 100});
    image->SetColor(Color::black());
    image->gameObject()->AddComponent<Button>();
    auto* listener = image->gameObject()->AddComponent<Qor::EventTriggerListener>();
    std::vector<std::string> heard;
    listener->onSelect().Add([&](GameObject* g, BaseEventData& d) {
        // The event data's real type tells a selection made by a press from one made in code.
        heard.push_back(g->name() + (dynamic_cast<PointerEventData*>(&d) ? ":select by pointer" : ":select"));
    });
    listener->onDeselect().Add([&](GameObject* g, BaseEventData&) { heard.push_back(g->name() + ":deselect"); });
    auto* inferer = image->gameObject()->AddComponent<Qor::ColorInferer>();
    inferer->target = image;
    inferer->onSelectColor = Color::red();
    inferer->deSelectColor = Color::blue();
    // A plain image without a Button: a press on it cannot select it, so the selection ends up
    // empty. It lies 400 to the right of the tab, as the clicks at x 300 and 700 do.
    MakeImage("Backdrop", canvas->transform(), {200, 0}, {200, 100});
    Step();
    // The deselect colour is not applied at the start either; black stays until an event arrives.
    EXPECT_EQ(image->color(), Color::black()) << "nothing before the first selection";

    Click({300, 250});
    EXPECT_EQ(image->color(), Color::red());
    Click({300, 250});
    EXPECT_EQ(heard, (std::vector<std::string>{"Tab:select by pointer"})) << "pressing it again keeps it";
    Click({700, 250});
    EXPECT_EQ(image->color(), Color::blue());
    EXPECT_EQ(heard, (std::vector<std::string>{"Tab:select by pointer", "Tab:deselect"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

}  // namespace
