/*
 * Drives renderers, cameras, materials and render textures through a test world and checks the
 * state they report back. Most tests build objects with Create and AddComponent, while two write
 * JSON content first and load it through Resources. Effects that belong to a frame, such as
 * destruction, camera following, visibility callbacks and trail points, are read after Step has
 * run. Bounds, property blocks and render textures are read straight after the call that changes
 * them.
 */
#include <gtest/gtest.h>

#include "host/assets/Resources.h"
#include "host/object/GameObject.h"
#include "host/render/Camera.h"
#include "host/render/CameraBrain.h"
#include "host/render/LineRenderer.h"
#include "host/render/RenderTexture.h"
#include "host/render/Renderer.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/TrailRenderer.h"
#include "host/render/VirtualCamera.h"
#include "host/scene/Instantiate.h"
#include "host/testing/ContentFixture.h"

namespace {

using namespace Host;

class RendererTest : public Testing::ContentFixture {};

TEST_F(RendererTest, AVectorOverrideKeepsItsFourComponents) {
    // A renderer that has been given no overrides still fills the block, and a vector nobody set
    // reads as all zeros.
    auto* r = Create("A")->AddComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    EXPECT_EQ(block.GetVector("_NoiseOffset"), Vector4());
    block.SetVector("_NoiseOffset", {12.5f, 99, 0, -1});
    // One vector is set and read by name, the other by the id PropertyToID returns, so both kinds
    // of key are taken through the renderer and back.
    block.SetVector(ShaderProperties::PropertyToID("_Other"), {1, 2, 3, 4});
    r->SetPropertyBlock(block);
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read);
    // The read goes through a second block, so the values must have come from the renderer. 99 and
    // -1 come back as they went in: a vector is not clamped to a colour's range.
    EXPECT_EQ(read.GetVector("_NoiseOffset"), Vector4(12.5f, 99, 0, -1));
    EXPECT_EQ(read.GetVector(ShaderProperties::PropertyToID("_Other")), Vector4(1, 2, 3, 4));
}

TEST_F(RendererTest, OverridesLeaveTheSharedMaterialAloneAndCopiesAreOwn) {
    auto shared = std::make_shared<Material>("Lit");
    shared->SetName("Body");
    shared->SetFloat("_BurnAmount", 0.25f);
    auto* a = Create("A")->AddComponent<MeshRenderer>();
    auto* b = Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    MaterialPropertyBlock block;
    block.SetColor("_FlashColor", Color::red());
    block.SetFloat("_FlashIntensity", 0.8f);
    a->SetPropertyBlock(block);
    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_FlashColor"), Color::red());
    EXPECT_FLOAT_EQ(read.GetFloat("_FlashIntensity"), 0.8f);
    // Sharing a material does not share overrides: b uses the same material as a and still has no
    // block. The material itself gains no property either, as the check on _FlashColor shows.
    EXPECT_FALSE(b->HasPropertyBlock());
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_FALSE(shared->HasProperty("_FlashColor"));

    // The first material() call copies the shared material and puts the copy in this renderer's
    // slot. From then on material() and sharedMaterial() both return that copy, so the second call
    // must not make another one.
    std::shared_ptr<Material> own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    // The copy keeps the shader and the property values, and its name is the source's name with "
    // (Instance)" added.
    EXPECT_EQ(own->name(), "Body (Instance)");
    EXPECT_EQ(own->shaderName(), "Lit");
    EXPECT_FLOAT_EQ(own->GetFloat("_BurnAmount"), 0.25f);
    // Writing to the copy must leave the source at its white default, otherwise b, which still
    // draws with the source, would change colour too.
    own->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);

    // The local pointer still owns the copy here, so the null results come from the material being
    // destroyed and not from its memory being released. After the Step, material() gives null as
    // well instead of making a fresh copy, and b is untouched.
    world().Destroy(own.get());
    Step();
    EXPECT_EQ(a->sharedMaterial(), nullptr);
    EXPECT_EQ(a->material(), nullptr);
    EXPECT_EQ(b->sharedMaterial(), shared);
}

TEST_F(RendererTest, MaterialsLoadFromFiles) {
    WriteContent("Resources/mat/Glow.json", R"({"asset": "Host.Material", "fields": {
        "shader": "Unlit/Glow",
        "properties": {"colors": [{"name": "_Color", "value": [1, 0, 0, 0.5]}],
                       "floats": [{"name": "_ZWrite", "value": 0}]}}})");
    auto m = Resources::Load<Material>("mat/Glow");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shaderName(), "Unlit/Glow");
    // The alpha of the _Color entry in the file is what color() returns.
    EXPECT_FLOAT_EQ(m->color().a, 0.5f);
    // _ZWrite is present although its value is 0: HasProperty asks whether a property was given,
    // not whether it is non-zero.
    EXPECT_TRUE(m->HasProperty("_ZWrite"));
    EXPECT_FALSE(m->HasProperty("_BaseColor"));
}

TEST_F(RendererTest, RigAndRenderersComeFromTemplates) {
    WriteContent("Resources/mat/Skin.json", R"({"asset": "Host.Material", "fields": {"shader": "Lit"}})");
    WriteContent("Resources/prefab/Stage.json", R"({"template": {"name": "Stage", "children": [
        {"id": "hero", "name": "Hero", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "Host.MeshRenderer", "fields": {"materials": [{"asset": "mat/Skin"}]}}]},
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Host.Camera", "fields": {"fieldOfView": 50}}, {"type": "Host.CameraBrain"}]},
        {"name": "Follow", "components": [{"type": "Host.VirtualCamera", "fields": {
            "priority": 15, "follow": {"ref": "hero"}, "lookAt": {"ref": "hero"}, "followOffset": [0, 3, -6],
            "lens": {"fieldOfView": 35}}}]}]}})");
    // The follow and lookAt references name the id "hero" from the same template, so they have to
    // resolve to the instantiated Hero for the camera position below to come out.
    auto stage = Resources::Load<Template>("prefab/Stage");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(Instantiate(*stage), nullptr);
    Step();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Hero's position (5, 0, 0) plus the followOffset (0, 3, -6) gives (5, 3, -6). The field of
    // view is the virtual camera's 35, which has replaced the 50 written on the camera itself.
    EXPECT_EQ(cam->transform()->position(), Vector3(5, 3, -6));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 35.0f);
    auto* hero = GameObject::Find("Hero")->GetComponent<MeshRenderer>();
    ASSERT_NE(hero->sharedMaterial(), nullptr);
    EXPECT_EQ(hero->sharedMaterial()->shaderName(), "Lit");
    EXPECT_TRUE(hero->isVisible());
}

// Counts the two visibility callbacks, so a test can tell a single change from a call repeated
// every frame.
class VisibilityProbe : public Behaviour {
public:
    int visible = 0, invisible = 0;

protected:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

TEST_F(RendererTest, VisibilityFollowsTheCamerasView) {
    GameObject* camGo = Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();  // at the origin, looking along +Z
    GameObject* g = Create("Thing");
    auto* r = g->AddComponent<MeshRenderer>();
    auto* probe = g->AddComponent<VisibilityProbe>();
    // Ten units in front of the camera. The first Step already counts as a change to visible,
    // which is why the count starts at 1.
    g->transform()->SetPosition({0, 0, 10});
    Step();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(probe->visible, 1);

    // A change that must hide the object, and an undo that must bring it back. The functions
    // capture the test's locals by reference, so they may run only while the test body does.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"behind the camera",
         [&] {
             g->transform()->SetPosition({0, 0, -10});
         },
         [&] {
             g->transform()->SetPosition({0, 0, 10});
         }},
        {"far to the side",
         [&] {
             g->transform()->SetPosition({100, 0, 10});
         },
         [&] {
             g->transform()->SetPosition({0, 0, 10});
         }},
        {"beyond the far plane", [&] { cam->SetFarClipPlane(5); }, [&] { cam->SetFarClipPlane(1000); }},
        {"renderer disabled", [&] { r->SetEnabled(false); }, [&] { r->SetEnabled(true); }},
        {"layer culled",
         [&] {
             // The mask loses bit 5 and the object moves to layer 5. The undo only moves the
             // object back to layer 0, whose bit is still set, so the mask can stay as it is for
             // the next case.
             cam->SetCullingMask(~(1 << 5));
             g->SetLayer(5);
         },
         [&] { g->SetLayer(0); }},
        {"camera disabled", [&] { cam->SetEnabled(false); }, [&] { cam->SetEnabled(true); }},
    };
    // Visible calls stay one ahead of invisible ones because of the first Step. In the first case
    // the change makes invisible 1, equal to expected, and the undo makes visible 2, equal to
    // expected after its increment. Six cases leave expected at 7.
    int expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Step();
        EXPECT_FALSE(r->isVisible());
        EXPECT_EQ(probe->invisible, expected);
        c.undo();
        Step();
        ++expected;
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(probe->visible, expected);
    }
    // Only changes call back.
    Step(3);
    EXPECT_EQ(probe->visible, expected);
}

TEST_F(RendererTest, SpriteLineAndTrailBounds) {
    auto texture = std::make_shared<Texture2D>(256, 128);
    auto sprite = Sprite::Create(texture, {0, 0, 200, 100}, {0, 0}, 100.0f);  // 2 x 1 units, pivot bottom-left
    GameObject* g = Create("Sprite");
    g->transform()->SetPosition({10, 0, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    // Without a sprite the bounds have no size.
    EXPECT_EQ(sr->bounds().size(), Vector3::zero());
    sr->SetSprite(sprite);
    // The pivot sits at x = 10 and the sprite reaches from 10 to 12, so the centre is 11.
    EXPECT_EQ(sr->bounds().center, Vector3(11, 0.5f, 0));
    EXPECT_EQ(sr->bounds().size(), Vector3(2, 1, 0));
    sr->SetFlipX(true);
    // Flipping mirrors the sprite about its pivot, not about its middle: it now covers 8 to 10,
    // with its centre at 9.
    EXPECT_EQ(sr->bounds().center, Vector3(9, 0.5f, 0));

    auto* line = Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {4, 2, 0}});
    line->SetStartWidth(0.5f);
    line->SetEndWidth(0.5f);
    // The points span 4 x 2 x 0, and half the width, 0.25, is added on every side, which gives 4.5
    // x 2.5 x 0.5.
    EXPECT_EQ(line->bounds().size(), Vector3(4.5f, 2.5f, 0.5f));
    line->SetPositionCount(0);
    EXPECT_EQ(line->positionCount(), 0);

    GameObject* mover = Create("Mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    // Points live for 0.5 seconds and each step lasts 0.25. After the third step the first point
    // is 0.5 old and still counts. After the fourth it is 0.75 old and goes, while the second, now
    // exactly 0.5 old, stays as point 0.
    trail->SetTime(0.5f);
    for (int i = 0; i < 3; ++i) {
        mover->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Step(1, 0.25f);
    }
    EXPECT_EQ(trail->positionCount(), 3);
    Step(1, 0.25f);  // standing still: no new point, and the first one expires
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(0), Vector3(1, 0, 0));
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RendererTest, RenderTexturesResizeOnlyWhileReleased) {
    auto rt = std::make_shared<RenderTexture>(1280, 720, 0, "VideoTarget");
    EXPECT_EQ(rt->name(), "VideoTarget");
    EXPECT_TRUE(rt->Create());
    EXPECT_TRUE(rt->IsCreated());
    // While the texture is created a new width is refused with an error, and the old 1280 remains.
    // The same call works after Release.
    rt->SetWidth(640);
    EXPECT_EQ(rt->width(), 1280);
    EXPECT_TRUE(logs().Contains("release it first", LogType::Error));
    rt->Release();
    rt->SetWidth(640);
    rt->SetHeight(360);
    EXPECT_TRUE(rt->Create());
    EXPECT_EQ(rt->width(), 640);
    EXPECT_EQ(rt->height(), 360);
    // A width of zero makes Create fail.
    EXPECT_FALSE(RenderTexture(0, 10, 0).Create());
}

TEST_F(RendererTest, TemporaryTexturesComeBackForTheSameSizeAndFormat) {
    const auto format = GraphicsFormat::R4G4B4A4_UNormPack16;
    auto a = RenderTexture::GetTemporary(1920, 1080, 0, format);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(a->graphicsFormat(), format);
    EXPECT_EQ(a->depth(), 0);
    auto b = RenderTexture::GetTemporary(1920, 1080, 0, format);
    EXPECT_NE(a, b) << "one in use is not handed out twice";
    RenderTexture::ReleaseTemporary(a);
    // The second release of the same texture must not enter it twice, or two later callers would
    // be handed the same one.
    RenderTexture::ReleaseTemporary(a);
    // The size matches but the format does not, so the released texture is passed over. Because a
    // still holds it, a new texture cannot turn up at the same address and confuse these
    // comparisons.
    EXPECT_NE(RenderTexture::GetTemporary(1920, 1080, 0, GraphicsFormat::R8G8B8A8_UNorm), a);
    EXPECT_EQ(RenderTexture::GetTemporary(1920, 1080, 0, format), a);
    EXPECT_NE(RenderTexture::GetTemporary(1920, 1080, 0, format), a) << "given back once, handed out once";
    // A size of zero yields null instead of a texture.
    EXPECT_EQ(RenderTexture::GetTemporary(0, 1080, 0, format), nullptr);
    RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(4, 4, 0));  // not a temporary: ignored
}

}  // namespace
