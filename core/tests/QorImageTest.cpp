/*
 * Checks how an image tweens its fill and shares its materials, and when a raw image loads its
 * texture. The fixture advances time by a fixed delta, so a fill moves by known steps and its
 * listener hears predictable values. Grey and blend materials are shared between images, so a
 * change made through one image is read back through another. The material provider is static and
 * applies to images that already exist.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/QorImage.h"
#include "core/Runtime/UI/QorSpriteRawImage.h"
#include "core/Runtime/UI/QorThinWidgets.h"
#include "host/testing/SteppedFixture.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;
using Qor::UI::QorImage;
// A sixteenth of a second is exact in binary, so four frames add up to exactly 0.25 s and the fill
// values below can be compared with ==.
constexpr float kFrame = 0.0625f;

class QorImageTest : public Testing::Stepped<Testing::UiFixture, kFrame> {
protected:
    QorImage* Image(const std::string& name) {
        return MakeRect(name, canvas->transform(), {}, {100, 20})->gameObject()->AddComponent<QorImage>();
    }
};

// With tweening still off, a target is applied within the call: 1.5 is cut to 1, -0.2 to 0, and no
// tween is left in progress.
TEST_F(QorImageTest, TheTargetFillIsLimitedAndTweenedOnUnscaledTime) {
    QorImage* image = Image("Bar");
    image->SetTargetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetTargetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_FALSE(image->InProgress());

    Step();                    // a frame with a delta
    Time::SetTimeScale(0.0f);  // the tween does not wait for game time
    image->SetTweenFillAmount(true);
    image->TweenTime = 0.25f;
    std::vector<float> heard;
    // The listener is added before the target changes, because the first tween step already
    // reports from inside SetTargetFillAmount.
    image->FillAmountTweenChanged().Add([&](float v) { heard.push_back(v); });
    image->SetTargetFillAmount(1.0f);
    EXPECT_TRUE(image->InProgress());
    EXPECT_EQ(image->Progress(), heard.back()) << "the first step runs at once";
    Step(4);
    // Each delta is 0.0625 / 0.25, a quarter of the way from 0 to 1, and the end value is reported
    // twice.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_FALSE(image->InProgress());

    image->SetTargetFillAmount(0.0f);
    // The tween back to 0 is stopped part of the way, so the fill must stay above 0 and further
    // frames must not move it.
    Step();
    image->StopTween();
    const float stopped = image->fillAmount();
    Step(3);
    EXPECT_EQ(image->fillAmount(), stopped);
    EXPECT_GT(stopped, 0.0f);
    Time::SetTimeScale(1.0f);

    image->gameObject()->SetActive(false);
    // Tweening is still switched on here, yet the target is reached without a Step.
    // SetTargetProgress drives the same fill amount.
    image->SetTargetProgress(0.4f);
    EXPECT_EQ(image->fillAmount(), 0.4f) << "an inactive image jumps to the end";
    EXPECT_EQ(image->CoroutineContainer(), image);
    EXPECT_EQ(image->FillRect(), image->rectTransform());
}

TEST_F(QorImageTest, GreyIsOneSharedMaterialAndNormalIsTheDefaultOne) {
    QorImage* image = Image("Icon");
    int materialMarks = 0;
    // Counting starts before the first change, so the second SetGrey(true) has to be recognised as
    // no change for the count to stay at 1.
    image->RegisterDirtyMaterialCallback([&] { ++materialMarks; });
    image->SetGrey(true);
    const std::shared_ptr<Material> grey = image->material();
    image->SetGrey(true);
    EXPECT_EQ(materialMarks, 1) << "set once";
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->shaderName(), "Qor/ImageGray");
    EXPECT_EQ(grey->hideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(QorImage::GetMaterial(QorImage::MaterialType::Grey), grey) << "created once";
    image->SetGrey(false);
    EXPECT_EQ(image->material(), Graphic::defaultGraphicMaterial()) << "not the blend material";

    // The raw image and the plain image take the same materials.
    auto* raw = MakeRect("Raw", canvas->transform(), {}, {10, 10})->gameObject()->AddComponent<Qor::UI::QorRawImage>();
    // The static setters also take images that are not a QorImage, and they hand out the same grey
    // instance that `grey` holds.
    QorImage::SetSpriteGrey(raw);
    EXPECT_EQ(raw->material(), grey);
    auto* plain = MakeImage("Plain", canvas->transform(), {}, {10, 10});
    QorImage::SetSpriteGrey(plain);
    QorImage::SetSpriteNormal(plain);
    EXPECT_EQ(plain->material(), Graphic::defaultGraphicMaterial());
}

TEST_F(QorImageTest, BlendMaterialsAreSharedSoMaskParametersReachEveryImage) {
    QorImage* a = Image("A");
    QorImage* b = Image("B");
    const std::shared_ptr<Material> multiply = a->material();
    ASSERT_NE(multiply, nullptr);
    EXPECT_EQ(multiply, b->material());
    EXPECT_EQ(multiply->shaderName(), "Tolm/UI/Image");
    EXPECT_TRUE(multiply->IsKeywordEnabled("MULTIPLY"));
    EXPECT_FALSE(multiply->IsKeywordEnabled("OVERLAY"));
    // The colour is set through `a` and read through `b`, which works because both hold one
    // material object. The mask and the main texture below travel the same way.
    a->SetMaskColor(Color::red());
    EXPECT_EQ(b->material()->GetColor("_MaskColor"), Color::red());
    auto own = Sprite::Create(std::make_shared<Texture2D>(8, 8));
    auto mask = Sprite::Create(std::make_shared<Texture2D>(4, 4));
    a->SetSprite(own);
    a->SetMaskSprite(mask);
    EXPECT_EQ(b->material()->GetTexture("_Mask"), mask->texture());
    EXPECT_EQ(b->material()->mainTexture(), own->texture());

    // Changing the blend type moves `b` to a different material instead of switching keywords on
    // the shared one, which would have changed `a` as well.
    b->SetBlendType(QorImage::BlendType::Overlay);
    const std::shared_ptr<Material> overlay = b->material();
    EXPECT_NE(overlay, multiply);
    EXPECT_TRUE(overlay->IsKeywordEnabled("OVERLAY"));
    EXPECT_FALSE(overlay->IsKeywordEnabled("MULTIPLY"));

    // Another provider for every image; one that gives none leaves the default material.
    auto custom = std::make_shared<Material>("Custom");
    // The lambda holds `custom` by reference, so it must not be called after this test body ends;
    // the next assignment replaces it in time.
    QorImage::AssignMaterialPipeline([&](QorImage::MaterialType) { return custom; });
    EXPECT_EQ(a->material(), custom);
    QorImage::AssignMaterialPipeline([](QorImage::MaterialType) { return nullptr; });
    EXPECT_EQ(a->material(), Graphic::defaultGraphicMaterial());
    a->SetEnabledOpposite(true);
    EXPECT_FALSE(a->enabled());
}

TEST_F(QorImageTest, ASpriteRawImageLoadsItsReferenceOnlyWithoutATexture) {
    // The object stays inactive while the path and texture are filled in, so both are in place
    // when activation decides whether to load.
    const auto make = [&](const std::string& path, std::shared_ptr<Texture> texture) {
        GameObject* g = Create("Raw");
        g->SetActive(false);
        auto* raw = g->AddComponent<Qor::UI::QorSpriteRawImage>();
        raw->_texture.assetPath = path;
        raw->SetTexture(std::move(texture));
        g->SetActive(true);
        return raw;
    };
    auto given = std::make_shared<Texture2D>(2, 2);
    EXPECT_EQ(make("Textures/Missing.png", given)->texture(), given) << "a texture already set stays";
    EXPECT_EQ(make("", nullptr)->texture(), nullptr) << "no path, nothing loaded";
    // A path that names nothing still gives the default sprite's texture.
    EXPECT_NE(make("Textures/Missing.png", nullptr)->texture(), nullptr);
}

}  // namespace
