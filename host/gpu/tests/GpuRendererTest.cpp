#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/assets/Resources.h"
#include "host/effects/ParticleSystem.h"
#include "host/effects/ParticleSystemRenderer.h"
#include "host/effects/PostProcessVolume.h"
#include "host/gpu/tests/GpuFixture.h"
#include "host/object/GameObject.h"
#include "host/render/Camera.h"
#include "host/render/ImageConversion.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/ProfilerRecorder.h"
#include "host/render/RenderSettings.h"
#include "host/render/RenderTexture.h"
#include "host/render/Renderer.h"
#include "host/render/Screen.h"
#include "host/render/ScreenBuffer.h"
#include "host/render/Sprite.h"
#include "host/render/tests/TestGltf.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Font.h"
#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/MeshText.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace {

using namespace Host;
using Testing::Near;

class GpuRendererTest : public Testing::GpuFixture {
protected:
    Camera* MakeCamera(const std::string& name, Color background, Rect rect = {0, 0, 1, 1}, float depth = 0) {
        auto* c = Create(name)->AddComponent<Camera>();
        c->SetClearFlags(Camera::ClearFlags::SolidColor);
        c->SetBackgroundColor(background);
        c->SetRect(rect);
        c->SetDepth(depth);
        return c;
    }
};

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

TEST_F(GpuRendererTest, CamerasClearTheirRectanglesInDepthOrder) {
    // Made in the opposite order of their depths: the deeper camera draws last, over the other.
    MakeCamera("Inset", Color::green(), {0.5f, 0.5f, 0.5f, 0.5f}, 1);
    MakeCamera("Full", Color::red(), {0, 0, 1, 1}, 0);
    // Depth only: the colour below stays.
    Camera* overlay = MakeCamera("Overlay", Color::blue(), {0, 0, 1, 1}, 2);
    overlay->SetClearFlags(Camera::ClearFlags::Depth);

    const FramePixels frame = Frame();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // The inset is the top right quarter (viewport y counts from the bottom).
    EXPECT_TRUE(Near(frame.At(kWidth - 2, 1), kGreen));
    EXPECT_TRUE(Near(frame.At(kWidth / 2 + 1, kHeight / 2 - 1), kGreen));
    EXPECT_TRUE(Near(frame.At(1, 1), kRed));
    EXPECT_TRUE(Near(frame.At(kWidth - 2, kHeight - 2), kRed));
    EXPECT_TRUE(Near(frame.At(kWidth / 2 - 1, kHeight / 2 - 1), kRed));
}

TEST_F(GpuRendererTest, ADisabledCameraDrawsNothingAndATargetTextureCameraLeavesTheScreen) {
    MakeCamera("Screen", Color::red());
    MakeCamera("Off", Color::green(), {0, 0, 1, 1}, 5)->SetEnabled(false);
    auto texture = std::make_shared<RenderTexture>(16, 8, 24);
    MakeCamera("Preview", Color::blue(), {0, 0, 1, 1}, 9)->SetTargetTexture(texture);

    const FramePixels frame = Frame();
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}})
        EXPECT_TRUE(Near(frame.At(x, y), kRed)) << x << "," << y;
    const FramePixels preview = renderer().ReadPixels(*texture);
    ASSERT_EQ(preview.width, 16);
    ASSERT_EQ(preview.height, 8);
    EXPECT_TRUE(Near(preview.At(0, 0), kBlue));
    EXPECT_TRUE(Near(preview.At(15, 7), kBlue));
    EXPECT_TRUE(texture->IsCreated());
}

TEST_F(GpuRendererTest, AFrameOfTheScreensSizeIsWhatTheScreenBufferReads) {
    Screen::SetResolution(kWidth, kHeight, false);
    MakeCamera("Bottom", Color::red(), {0, 0, 1, 0.5f});
    MakeCamera("Top", Color::green(), {0, 0.5f, 1, 0.5f});
    Frame();
    // The screen buffer counts from the bottom left.
    EXPECT_TRUE(Near(ScreenBuffer::GetPixel(3, 2), kRed));
    EXPECT_TRUE(Near(ScreenBuffer::GetPixel(3, kHeight - 2), kGreen));

    // Another size is not the screen's: the buffer keeps the last frame.
    Screen::SetResolution(kWidth * 2, kHeight, false);
    ScreenBuffer::Fill({1, 2, 3, 255});
    Frame();
    EXPECT_EQ(ScreenBuffer::GetPixel(3, 2), (Color32{1, 2, 3, 255}));
}

}  // namespace

namespace {

// Scenes of primitives in front of a camera at (0, 0, -5) looking along +z.
class GpuSceneTest : public Testing::GpuFixture {
protected:
    static constexpr Color32 kClear{40, 40, 40, 255};

    Camera* MakeCamera(Vector3 position = {0, 0, -5}) {
        GameObject* go = Create("Camera");
        go->transform()->SetPosition(position);
        auto* c = go->AddComponent<Camera>();
        c->SetClearFlags(Camera::ClearFlags::SolidColor);
        c->SetBackgroundColor(Color(40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1));
        return c;
    }
    static std::shared_ptr<Material> Flat(Color colour, std::string shader = "Unlit/Color") {
        auto m = std::make_shared<Material>(std::move(shader));
        m->SetColor(colour);
        return m;
    }
    MeshRenderer* Shape(PrimitiveType type, Vector3 position, float size, std::shared_ptr<Material> material) {
        GameObject* go = Create("Shape");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale({size, size, size});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Create(type));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // How many pixels of the middle row are near `colour`.
    static int RowSpan(const FramePixels& frame, Color32 colour) {
        int n = 0;
        for (int x = 0; x < frame.width; ++x) n += static_cast<bool>(Near(frame.At(x, frame.height / 2), colour));
        return n;
    }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }
    // A 2 x 1 texture, its left pixel red and its right one blue, drawn without filtering (its
    // pixels come from the screen buffer, the one way to give a texture chosen pixels).
    static std::shared_ptr<Texture2D> RedThenBlue() {
        auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
        ScreenBuffer::SetPixel(0, 0, {255, 0, 0, 255});
        ScreenBuffer::SetPixel(1, 0, {0, 0, 255, 255});
        texture->ReadPixels(Rect(0, 0, 2, 1), 0, 0);
        texture->SetFilterMode(FilterMode::Point);
        texture->Apply();
        return texture;
    }
};

TEST_F(GpuSceneTest, ARedCubeInFrontOfABlueSphere) {
    MakeCamera();
    // Made first and behind: depth, not order, decides.
    Shape(PrimitiveType::Sphere, {0, 0, 3}, 4, Flat(Color::blue()));
    Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()));
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), kRed));
    // Around the cube, inside the sphere's disc.
    for (auto [x, y] :
         {std::pair{kWidth / 2 - 8, kHeight / 2}, {kWidth / 2 + 8, kHeight / 2}, {kWidth / 2, kHeight / 2 - 8}})
        EXPECT_TRUE(Near(frame.At(x, y), kBlue)) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(Near(frame.At(x, y), kClear)) << x << "," << y;
    EXPECT_EQ(renderer().drawCalls(), 2);
}

TEST_F(GpuSceneTest, ALayerOutsideTheCullingMaskIsNotDrawn) {
    struct Case {
        int layer;
        int mask;
        bool drawn;
    };
    for (const Case& c : {Case{0, -1, true}, Case{8, -1, true}, Case{8, ~(1 << 8), false}, Case{8, 1 << 8, true},
                          Case{3, 1 << 8, false}}) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " mask " << c.mask);
        Camera* camera = MakeCamera();
        camera->SetCullingMask(c.mask);
        MeshRenderer* cube = Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()));
        cube->gameObject()->SetLayer(c.layer);
        const FramePixels frame = Frame();
        EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), c.drawn ? kRed : kClear));
        world().DestroyImmediate(camera->gameObject());
        world().DestroyImmediate(cube->gameObject());
    }
}

TEST_F(GpuSceneTest, OrthographicSizeDoesNotChangeWithDistanceAndPerspectiveDoes) {
    Camera* camera = MakeCamera();
    MeshRenderer* cube = Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()));
    auto spanAt = [&](float z) {
        cube->transform()->SetPosition({0, 0, z});
        return RowSpan(Frame(), kRed);
    };
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2);
    // Half the view's 4 units of height is 24 pixels: a unit is 12 of them.
    EXPECT_NEAR(spanAt(0), 12, 1);
    EXPECT_NEAR(spanAt(20), 12, 1);
    camera->SetOrthographic(false);
    const int near = spanAt(0), far = spanAt(20);
    EXPECT_GT(near, 2 * far);
    EXPECT_GT(far, 0);
    // Past the far plane, nothing.
    camera->SetFarClipPlane(10);
    EXPECT_EQ(spanAt(20), 0);
}

TEST_F(GpuSceneTest, TheDirectionalLightDarkensTheSideTurnedAwayAndAmbientLightsIt) {
    MakeCamera();
    auto* sun = Create("Sun")->AddComponent<Light>();
    // Shining along +x: the sphere's left side faces it.
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3::right()));
    RenderSettings::SetAmbientLight(Color(0.1f, 0.1f, 0.1f, 1));
    Shape(PrimitiveType::Sphere, {0, 0, 0}, 3, Flat(Color::white(), "Standard"));
    const FramePixels frame = Frame();
    const Color32 lit = frame.At(kWidth / 2 - 10, kHeight / 2), away = frame.At(kWidth / 2 + 8, kHeight / 2);
    EXPECT_GT(Brightness(lit), 500);
    // Only the ambient light: a tenth of white.
    EXPECT_TRUE(Near(away, {26, 26, 26, 255}, 6));
}

TEST_F(GpuSceneTest, ACubeCastsItsShadowOnThePlaneBelow) {
    // Looking straight down; the light falls at 45 degrees towards +z.
    Camera* camera = MakeCamera({0, 10, 0});
    camera->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* sun = Create("Sun")->AddComponent<Light>();
    sun->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
    sun->SetShadows(LightShadows::Hard);
    Shape(PrimitiveType::Plane, {0, 0, 0}, 1, Flat(Color::white(), "Standard"));
    Shape(PrimitiveType::Cube, {0, 1.5f, 0}, 1, Flat(Color::red(), "Standard"));
    const FramePixels frame = Frame();
    // The cube's shadow falls 1 to 2 units towards +z; the other side of the plane is lit.
    const Color32 shadow = Seen(frame, *camera, {0, 0, 1.6f});
    const Color32 open = Seen(frame, *camera, {0, 0, -1.6f});
    const Color32 ambient = Color32(RenderSettings::ambientLight());
    EXPECT_TRUE(Near(shadow, ambient, 10)) << Brightness(shadow);
    EXPECT_GT(Brightness(open), Brightness(shadow) + 200);

    sun->SetShadows(LightShadows::None);
    EXPECT_TRUE(Near(Seen(Frame(), *camera, {0, 0, 1.6f}), open, 4));
}

TEST_F(GpuSceneTest, ATransparentMaterialBlendsOverWhatIsBehindIt) {
    MakeCamera();
    // The transparent cube is made first and is nearer: it still draws after the opaque one.
    Shape(PrimitiveType::Cube, {0, 0, -1}, 1, Flat(Color(0, 0, 1, 0.5f), "Unlit/Transparent"));
    Shape(PrimitiveType::Cube, {0, 0, 1}, 3, Flat(Color::red()));
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), {128, 0, 128, 255}, 3));
    // Beside the small cube, the red one alone.
    EXPECT_TRUE(Near(frame.At(kWidth / 2 + 9, kHeight / 2), kRed));
}

TEST_F(GpuSceneTest, InstancesOfOneMeshAndMaterialAreOneDrawCallWhateverTheirColours) {
    Camera* camera = MakeCamera({0, 0, -30});
    auto shared = Flat(Color::white());
    const auto mesh = Mesh::Create(PrimitiveType::Cube);
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 50; ++i) {
        MeshRenderer* r =
            Shape(PrimitiveType::Cube,
                  {static_cast<float>(i % 10) * 1.5f - 7, static_cast<float>(i / 10) * 1.5f - 3, 0}, 1, shared);
        r->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
        cubes.push_back(r);
    }
    // One of them is green by its own overrides.
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::green());
    cubes[0]->SetPropertyBlock(block);
    const FramePixels frame = Frame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_EQ(ProfilerRecorder::StartNew("Render", "Draw Calls Count").LastValue(), 1);
    EXPECT_EQ(ProfilerRecorder::StartNew("Render", "Triangles Count").LastValue(), 50 * 12);
    EXPECT_TRUE(Near(Seen(frame, *camera, cubes[0]->transform()->position()), kGreen));
    EXPECT_TRUE(Near(Seen(frame, *camera, cubes[1]->transform()->position()), {255, 255, 255, 255}));

    // Another mesh is another draw call; so is a cube out of view: none.
    Shape(PrimitiveType::Sphere, {0, 0, 5}, 1, shared);
    Shape(PrimitiveType::Cube, {0, 0, -40}, 1, shared);
    Frame();
    EXPECT_EQ(renderer().drawCalls(), 2);
}

TEST_F(GpuSceneTest, ACameraWithATargetTextureDrawsTheSceneIntoIt) {
    auto texture = std::make_shared<RenderTexture>(32, 32, 24);
    Camera* preview = MakeCamera();
    preview->SetTargetTexture(texture);
    preview->SetCullingMask(1 << 9);
    Camera* screen = MakeCamera();
    screen->SetCullingMask(1 << 0);
    Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()))->gameObject()->SetLayer(9);
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), kClear));
    const FramePixels seen = renderer().ReadPixels(*texture);
    ASSERT_EQ(seen.width, 32);
    EXPECT_TRUE(Near(seen.At(16, 16), kRed));
    EXPECT_TRUE(Near(seen.At(0, 0), kClear));
}

TEST_F(GpuSceneTest, ABrokenMeshFileDrawsAMagentaStandInWithOneError) {
    WriteContent("Resources/Meshes/Broken.glb", "glTF\x02 not really");
    WriteContent("Resources/Meshes/Broken.json", R"({"asset": "Host.Mesh", "fields": {"file": "Meshes/Broken.glb"}})");
    MakeCamera();
    MeshRenderer* r = Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red(), "Standard"));
    r->GetComponent<MeshFilter>()->SetSharedMesh(Resources::Load<Mesh>("Meshes/Broken"));
    const FramePixels frame = Frame();
    Frame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), {255, 0, 255, 255}));
    EXPECT_EQ(logs().Count("", LogType::Error), 1);
    EXPECT_EQ(logs().Count("Resources/Meshes/Broken.glb", LogType::Error), 1);
}

TEST_F(GpuSceneTest, AGltfMeshDrawsWithItsFrontTowardsTheCamera) {
    // glTF's front faces +z; mirrored into the engine's axes it faces the camera at -z.
    WriteContent("Resources/Meshes/Tri.glb", Testing::TestGltf::Triangle().Binary());
    WriteContent("Resources/Meshes/Tri.json", R"({"asset": "Host.Mesh", "fields": {"file": "Meshes/Tri.glb"}})");
    MakeCamera();
    MeshRenderer* r = Shape(PrimitiveType::Cube, {0, 0, 0}, 2, Flat(Color::green()));
    r->GetComponent<MeshFilter>()->SetSharedMesh(Resources::Load<Mesh>("Meshes/Tri"));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kGreen));
    // Turned round, its back is culled.
    r->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kClear));
}

TEST_F(GpuSceneTest, TexturesAndTheirOverridesAreSampled) {
    MakeCamera();
    auto texture = RedThenBlue();
    auto material = Flat(Color::white());
    material->SetMainTexture(texture);
    // The plane faces up: turned to face the camera.
    MeshRenderer* r = Shape(PrimitiveType::Plane, {0, 0, 0}, 0.5f, material);
    r->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    FramePixels frame = Frame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2 - 4, kHeight / 2), kRed));
    EXPECT_TRUE(Near(frame.At(kWidth / 2 + 4, kHeight / 2), kBlue));

    // Made non-readable, a texture is still drawn with its pixels (scripts read none of them),
    // as is an image decoded non-readable.
    for (const bool decoded : {false, true}) {
        auto unreadable = RedThenBlue();
        if (decoded) {
            const std::optional<Bytes> png = ImageConversion::EncodeToPNG(*unreadable);
            ASSERT_TRUE(png);
            auto image = std::make_shared<Texture2D>();
            ASSERT_TRUE(ImageConversion::LoadImage(*image, *png, true));
            image->SetFilterMode(FilterMode::Point);
            unreadable = image;
        } else {
            unreadable->Apply(false, true);
        }
        EXPECT_FALSE(unreadable->isReadable());
        EXPECT_TRUE(unreadable->GetPixels32().empty());
        material->SetMainTexture(unreadable);
        frame = Frame();
        EXPECT_TRUE(Near(frame.At(kWidth / 2 - 4, kHeight / 2), kRed)) << "decoded " << decoded;
        EXPECT_TRUE(Near(frame.At(kWidth / 2 + 4, kHeight / 2), kBlue)) << "decoded " << decoded;
    }

    // A texture too large to draw: the stand-in colour and one error naming it.
    auto huge = std::make_shared<Texture2D>(5000, 2, TextureFormat::RGBA32, false);
    huge->SetName("Huge");
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", huge);
    r->SetPropertyBlock(block);
    frame = Frame();
    Frame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), {255, 0, 255, 255}));
    EXPECT_EQ(logs().Count("Texture Huge", LogType::Error), 1);
}

}  // namespace

TEST_F(GpuSceneTest, ASkinnedMeshFollowsItsBonesFromTheirBindPoses) {
    Camera* camera = MakeCamera();
    // Two squares facing the camera, bound to a bone each: the left one at x = -1, the right
    // one at x = 1 (where the bones stood when bound).
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> positions;
    std::vector<BoneWeight> weights;
    std::vector<std::uint32_t> indices;
    for (int b = 0; b < 2; ++b) {
        const float cx = b == 0 ? -1.0f : 1.0f;
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (Vector3 corner :
             {Vector3{-0.4f, -0.4f, 0}, Vector3{-0.4f, 0.4f, 0}, Vector3{0.4f, 0.4f, 0}, Vector3{0.4f, -0.4f, 0}}) {
            positions.push_back({cx + corner.x, corner.y, 0});
            BoneWeight w;
            w.boneIndex = {b, 0, 0, 0};
            w.weight = {1, 0, 0, 0};
            weights.push_back(w);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + k);
    }
    mesh->SetVertices(positions);
    mesh->SetIndices(indices);
    mesh->SetBoneWeights(weights);
    // A bone's bind pose takes the world to its own space as it stood.
    auto moveBy = [](float x) {
        BindPose p{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        p[12] = x;
        return p;
    };
    mesh->SetBindposes({moveBy(1), moveBy(-1)});
    GameObject* body = Create("Body");
    GameObject* rig = Create("Rig");
    GameObject* left = Create("Left");
    left->transform()->SetParent(rig->transform());
    left->transform()->SetPosition({-1, 0, 0});
    GameObject* right = Create("Right");
    right->transform()->SetParent(rig->transform());
    right->transform()->SetPosition({1, 0, 0});
    auto* r = body->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(mesh);
    r->SetSharedMaterial(Flat(Color::red()));

    // Without bones: the mesh where the object is (moved half a unit down).
    body->transform()->SetPosition({0, -0.5f, 0});
    FramePixels frame = Frame();
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, -0.7f, 0}), kRed));
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, 0.2f, 0}), kClear));

    // With them, as the bones stand: the right bone raised and the left one turned a quarter.
    r->SetBones({left->transform(), right->transform()});
    frame = Frame();
    EXPECT_TRUE(Near(Seen(frame, *camera, {-1, 0, 0}), kRed));
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, 0, 0}), kRed));
    right->transform()->SetPosition({1, 1, 0});
    left->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    frame = Frame();
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, 1, 0}), kRed));
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, 1.3f, 0}), kRed));
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, 0.3f, 0}), kClear));
    // The turned square is a diamond: its corner box's corners are empty, its tips are not.
    EXPECT_TRUE(Near(Seen(frame, *camera, {-1 + 0.35f, 0.35f, 0}), kClear));
    EXPECT_TRUE(Near(Seen(frame, *camera, {-1, 0.5f, 0}), kRed));
    // Bones found by the mesh's names below the root bone draw the same.
    r->SetBones({});
    mesh->SetBoneNames({"Left", "Right"});
    r->SetRootBone(rig->transform());
    const FramePixels byName = Frame();
    EXPECT_EQ(byName.pixels, frame.pixels);
    // A destroyed bone leaves its vertices where the object is.
    world().DestroyImmediate(right);
    frame = Frame();
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, -0.7f, 0}), kRed));
    EXPECT_TRUE(Near(Seen(frame, *camera, {1, 1, 0}), kClear));
}

TEST_F(GpuSceneTest, FogFadesTheSceneByDistanceButNotTheClearColourOrTheScreensCanvas) {
    // The cube's face 4.5 units from the eye, in white fog: how much of the red still shows.
    struct Case {
        bool on;
        FogMode mode;
        float seen;
    };
    for (const Case& c : {Case{false, FogMode::Linear, 1.0f}, Case{true, FogMode::Linear, (10 - 4.5f) / 10},
                          Case{true, FogMode::Exponential, std::exp(-0.2f * 4.5f)},
                          Case{true, FogMode::ExponentialSquared, std::exp(-(0.2f * 4.5f) * (0.2f * 4.5f))}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) + 4 * c.on);
        RenderSettings::SetFog(c.on);
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogColor(Color::white());
        RenderSettings::SetFogStartDistance(0);
        RenderSettings::SetFogEndDistance(10);
        RenderSettings::SetFogDensity(0.2f);
        Camera* camera = MakeCamera();
        MeshRenderer* cube = Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()));
        GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* bar = Create("Bar");
        bar->AddComponent<RectTransform>()->SetParent(canvas->transform(), false);
        static_cast<RectTransform*>(bar->transform())->SetAnchoredPosition({0, -20});
        static_cast<RectTransform*>(bar->transform())->SetSizeDelta({64, 8});
        bar->AddComponent<Image>()->SetColor(Color::blue());
        const FramePixels frame = Frame();
        const auto fogged = static_cast<std::uint8_t>(std::lround(255 * (1 - c.seen)));
        EXPECT_TRUE(Near(Seen(frame, *camera, {0, 0, -0.5f}), {255, fogged, fogged, 255}, 6));
        EXPECT_TRUE(Near(frame.At(2, 2), kClear));
        EXPECT_TRUE(Near(frame.At(32, kHeight - 4), kBlue));
        world().DestroyImmediate(camera->gameObject());
        world().DestroyImmediate(cube->gameObject());
        world().DestroyImmediate(canvas);
    }
}

TEST_F(GpuSceneTest, ACameraClearingToTheSkyboxShowsItsSkyAboveTheHorizonAndItsGroundBelow) {
    Camera* camera = MakeCamera();
    camera->SetClearFlags(Camera::ClearFlags::Skybox);
    Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()));
    // Without a skybox: the background colour.
    FramePixels frame = Frame();
    EXPECT_TRUE(Near(frame.At(2, 2), kClear));
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->SetColor("_SkyTint", Color::blue());
    sky->SetColor("_GroundColor", Color::green());
    sky->SetFloat("_Exposure", 1);
    RenderSettings::SetSkybox(sky);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(2, 2), kBlue));
    EXPECT_TRUE(Near(frame.At(2, kHeight - 3), kGreen));
    EXPECT_TRUE(Near(frame.At(kWidth - 3, 4), kBlue));
    // The scene lies over it.
    EXPECT_TRUE(Near(Seen(frame, *camera, {0, 0, -0.5f}), kRed));
    // Looking up, all of the view is sky.
    camera->transform()->SetRotation(Quaternion::Euler(-80, 0, 0));
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(2, kHeight - 3), kBlue));
    RenderSettings::SetSkybox(nullptr);
}

TEST_F(GpuSceneTest, AScenesFileSetsTheFogTheSkyboxAndTheAmbientLightItIsDrawnWith) {
    WriteContent("Resources/Materials/Sky.json", R"({"asset": "Host.Material", "fields": {"shader": "Skybox/Procedural",
        "properties": {"colors": [{"name": "_SkyTint", "value": [0, 0, 1, 1]}, {"name": "_GroundColor", "value": [0, 1, 0, 1]}],
                       "floats": [{"name": "_Exposure", "value": 1}]}}})");
    WriteContent("Resources/Materials/White.json", R"({"asset": "Host.Material", "fields": {"shader": "Standard"}})");
    WriteContent("Resources/Meshes/Cube.json", R"({"asset": "Host.Mesh", "fields": {"primitive": "Cube"}})");
    // No light: the white cube shows the ambient light only, its face 4.5 units away in red fog.
    WriteContent("Scenes/Foggy.json", R"({
      "renderSettings": {"fog": true, "fogMode": "Linear", "fogColor": [1, 0, 0, 1], "fogStartDistance": 0,
                         "fogEndDistance": 10, "ambientLight": [0, 0.5, 0, 1], "skybox": {"asset": "Materials/Sky"}},
      "objects": [
        {"name": "Camera", "transform": {"position": [0, 0, -5]}, "components": [{"type": "Host.Camera"}]},
        {"name": "Cube", "components": [{"type": "Host.MeshRenderer", "fields": {"materials": [{"asset": "Materials/White"}]}},
                                        {"type": "Host.MeshFilter", "fields": {"mesh": {"asset": "Meshes/Cube"}}}]}]})");
    SceneManager::RegisterFile("Foggy", "Scenes/Foggy.json");
    ASSERT_TRUE(SceneManager::LoadScene("Foggy"));
    const std::vector<Camera*> cameras = world().FindObjectsOfType<Camera>();
    ASSERT_EQ(cameras.size(), 1u);
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(frame.At(2, 2), kBlue)) << "the skybox's sky";
    EXPECT_TRUE(Near(frame.At(2, kHeight - 3), kGreen)) << "the skybox's ground";
    const float seen = (10 - 4.5f) / 10;
    const Color32 cube = Seen(frame, *cameras[0], {0, 0, -0.5f});
    EXPECT_TRUE(Near(cube,
                     {static_cast<std::uint8_t>(std::lround(255 * (1 - seen))),
                      static_cast<std::uint8_t>(std::lround(255 * 0.5f * seen)), 0, 255},
                     8))
        << int(cube.r) << ", " << int(cube.g) << ", " << int(cube.b);
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

TEST_F(GpuSceneTest, ParticlesAreDrawnAsSquaresOfTheirColourAndSizeFacingTheCamera) {
    Camera* camera = MakeCamera();
    // A burst that stays where it left: a row of particles across the view, in one draw call.
    GameObject* go = Create("Sparks");
    go->transform()->SetPosition({-1.5f, 0, 0});
    // Sent along +x, seen from the side.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetShapeAngle(0);
    ps->SetStartSpeed(3);
    ps->SetRateOverTime(0);
    ps->SetBurstCount(1);
    ps->SetStartLifetime(10);
    ps->SetStartSize(0.5f);
    ps->SetStartColor(Color::green());
    auto* r = go->AddComponent<ParticleSystemRenderer>();
    r->SetSharedMaterial(Flat(Color::white(), "Particles/Standard Unlit"));
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Vector3 at = ps->particles()[0].position;
    ASSERT_NEAR(at.x, 0, 0.05f);
    FramePixels frame = Frame();
    EXPECT_TRUE(Near(Seen(frame, *camera, at), kGreen));
    // Half a unit across: a quarter unit away is the clear colour on every side.
    for (Vector3 side : {Vector3{0.4f, 0, 0}, Vector3{-0.4f, 0, 0}, Vector3{0, 0.4f, 0}, Vector3{0, -0.4f, 0}})
        EXPECT_TRUE(Near(Seen(frame, *camera, at + side), kClear));
    EXPECT_TRUE(Near(Seen(frame, *camera, at + Vector3{0.15f, 0.15f, 0}), kGreen));

    // Many of them, of one material: one draw call; and none once cleared.
    ps->SetBurstCount(40);
    ps->SetShapeAngle(60);
    ps->Simulate(0.3f);
    ASSERT_EQ(ps->particleCount(), 40);
    frame = Frame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    ps->Clear();
    frame = Frame();
    EXPECT_EQ(renderer().drawCalls(), 0);
    EXPECT_TRUE(Near(Seen(frame, *camera, at), kClear));
}

namespace {

class GpuCanvasTest : public GpuSceneTest {
protected:
    Canvas* MakeCanvas(int sortingOrder = 0) {
        auto* c = Create("Canvas")->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }
    // A rectangle under `parent`, placed from the parent's centre.
    template <typename T>
    T* Place(Transform* parent, Vector2 anchored, Vector2 size) {
        GameObject* g = Create("Rect");
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        rt->SetAnchoredPosition(anchored);
        rt->SetSizeDelta(size);
        return g->AddComponent<T>();
    }
    // A camera, a canvas and a white text of size 30 centred in a 60 x 44 rectangle at its centre.
    Text* MakeGlyphText() {
        MakeCamera();
        auto* text = Place<Text>(MakeCanvas()->transform(), {0, 0}, {60, 44});
        text->SetFontSize(30);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color::white());
        return text;
    }
    // The frame's pixel at a screen point (from the bottom left).
    static Color32 AtScreen(const FramePixels& frame, int x, int y) { return frame.At(x, frame.height - 1 - y); }
    // How many pixels `counts` takes inside the 40 x 20 rectangle at the frame's centre (x 12..52,
    // y 14..34 from the bottom), and outside it.
    struct Split {
        int inside = 0;
        int outside = 0;
    };
    template <typename Counts>
    static Split SplitByCentre(const FramePixels& frame, Counts counts) {
        Split split;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (counts(AtScreen(frame, x, y)))
                    ++(x >= 12 && x < 52 && y >= 14 && y < 34 ? split.inside : split.outside);
        return split;
    }
};

TEST_F(GpuCanvasTest, ARawImageShowsWhatThePreviewCameraDrewIntoItsTexture) {
    auto texture = std::make_shared<RenderTexture>(32, 32, 24);
    Camera* preview = MakeCamera();
    preview->SetBackgroundColor(Color::blue());
    preview->SetTargetTexture(texture);
    preview->SetCullingMask(1 << 9);
    MakeCamera()->SetCullingMask(1 << 0);
    Shape(PrimitiveType::Cube, {0, 0, 0}, 1, Flat(Color::red()))->gameObject()->SetLayer(9);
    Canvas* canvas = MakeCanvas();
    Place<RawImage>(canvas->transform(), {-16, 0}, {24, 24})->SetTexture(texture);

    const FramePixels frame = Frame();
    // The image's centre shows the cube, its corners the preview's clear colour; the rest is the
    // screen camera's.
    EXPECT_TRUE(Near(AtScreen(frame, 16, 24), kRed));
    EXPECT_TRUE(Near(AtScreen(frame, 6, 14), kBlue));
    EXPECT_TRUE(Near(AtScreen(frame, 26, 34), kBlue));
    EXPECT_TRUE(Near(AtScreen(frame, 32, 24), kClear));
    EXPECT_TRUE(Near(AtScreen(frame, 2, 2), kClear));
}

TEST_F(GpuCanvasTest, ARawImageShowsTheFramesAVideoPlayerDrawsIntoARenderTexture) {
    // No camera draws into it: its pixels come from the CPU side, as a video player's frames do.
    auto texture = std::make_shared<RenderTexture>(4, 4, 0);
    ASSERT_TRUE(texture->Create());
    std::vector<Color32> pixels(16, Color32{0, 0, 255, 255});
    for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(x)] = {255, 0, 0, 255};  // the bottom row
    ASSERT_TRUE(texture->SwapPixels32(pixels));
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    auto* image = Place<RawImage>(canvas->transform(), {0, 0}, {32, 32});
    image->SetTexture(texture);

    FramePixels frame = Frame();
    // Filtered between rows: within a sixteenth of the row's own colour.
    EXPECT_TRUE(Near(AtScreen(frame, kWidth / 2, kHeight / 2 - 12), kRed, 24)) << "the bottom row below";
    EXPECT_TRUE(Near(AtScreen(frame, kWidth / 2, kHeight / 2 + 12), kBlue, 24));
    // The next frame of the video replaces it.
    std::vector<Color32> next(16, Color32{255, 0, 0, 255});
    ASSERT_TRUE(texture->SwapPixels32(next));
    frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, kWidth / 2, kHeight / 2 + 12), kRed, 24));
}

TEST_F(GpuCanvasTest, MasksClipWhatIsBelowThemToTheirRectangle) {
    enum class Kind { None, RectMask, MaskHidingItsGraphic, MaskShowingItsGraphic };
    struct Case {
        Kind kind;
        Color32 inside;   // the parent's rectangle, where the child is over it
        Color32 outside;  // the child's rectangle beyond the parent's
    };
    for (const Case& c :
         {Case{Kind::None, kGreen, kGreen}, Case{Kind::RectMask, kGreen, kClear},
          Case{Kind::MaskHidingItsGraphic, kGreen, kClear}, Case{Kind::MaskShowingItsGraphic, kGreen, kClear}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Camera* camera = MakeCamera();
        Canvas* canvas = MakeCanvas();
        auto* parent = Place<Image>(canvas->transform(), {0, 0}, {16, 16});
        parent->SetColor(Color::blue());
        if (c.kind == Kind::RectMask) parent->gameObject()->AddComponent<RectMask2D>();
        if (c.kind == Kind::MaskHidingItsGraphic || c.kind == Kind::MaskShowingItsGraphic)
            parent->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(c.kind == Kind::MaskShowingItsGraphic);
        // The child covers the parent but for a strip along its left side.
        auto* child = Place<Image>(parent->transform(), {12, 0}, {24, 40});
        child->SetColor(Color::green());
        const FramePixels frame = Frame();
        EXPECT_TRUE(Near(AtScreen(frame, 36, 24), c.inside));
        EXPECT_TRUE(Near(AtScreen(frame, 36, 40), c.outside));
        // The strip of the parent the child leaves free shows its own colour, unless hidden.
        EXPECT_TRUE(Near(AtScreen(frame, 26, 24), c.kind == Kind::MaskHidingItsGraphic ? kClear : kBlue));
        world().DestroyImmediate(camera->gameObject());
        world().DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(GpuCanvasTest, AMaskClipsToItsGraphicsShapeAndARectMaskToItsRectangle) {
    // The mask spans x 16..48, y 16..32; its shape is its left half, by a sprite whose right
    // pixel is clear or by a fill. The child covers all of it and more.
    enum class Shape { HalfClearSprite, HalfFill };
    struct Case {
        Shape shape;
        bool rectMask;  // a RectMask2D instead: the whole rectangle clips, shape or not
        bool show;
    };
    for (const Case& c : {Case{Shape::HalfClearSprite, false, true}, Case{Shape::HalfClearSprite, false, false},
                          Case{Shape::HalfFill, false, true}, Case{Shape::HalfFill, false, false},
                          Case{Shape::HalfClearSprite, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.shape) * 4 + c.rectMask * 2 + c.show);
        Camera* camera = MakeCamera();
        Canvas* canvas = MakeCanvas();
        auto* parent = Place<Image>(canvas->transform(), {0, 0}, {32, 16});
        parent->SetColor(Color::blue());
        if (c.shape == Shape::HalfClearSprite) {
            auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
            const Color32 pixels[2] = {{255, 255, 255, 255}, {255, 255, 255, 0}};
            texture->SetPixels32(0, 0, 2, 1, pixels);
            texture->SetFilterMode(FilterMode::Point);
            texture->Apply();
            parent->SetSprite(Sprite::Create(texture, Rect(0, 0, 2, 1)));
        } else {
            parent->SetType(Image::Type::Filled);
            parent->SetFillMethod(Image::FillMethod::Horizontal);
            parent->SetFillAmount(0.5f);
        }
        if (c.rectMask)
            parent->gameObject()->AddComponent<RectMask2D>();
        else
            parent->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(c.show);
        auto* child = Place<Image>(parent->transform(), {0, 0}, {48, 40});
        child->SetColor(Color::green());
        // A sibling after the mask draws unclipped: the mask is taken out again.
        auto* after = Place<Image>(canvas->transform(), {0, 18}, {8, 4});
        after->SetColor(Color::red());
        const FramePixels frame = Frame();
        EXPECT_TRUE(Near(AtScreen(frame, 20, 24), kGreen));
        EXPECT_TRUE(Near(AtScreen(frame, 44, 24), c.rectMask ? kGreen : kClear));
        EXPECT_TRUE(Near(AtScreen(frame, 32, 36), kClear));
        EXPECT_TRUE(Near(AtScreen(frame, 10, 24), kClear));
        EXPECT_TRUE(Near(AtScreen(frame, 32, 42), kRed));
        world().DestroyImmediate(camera->gameObject());
        world().DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(GpuCanvasTest, NestedMasksClipToTheirSharedPartAndAMaskWithoutAShapeHidesAll) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    // The outer mask spans x 8..40, the inner one x 24..56 (both y 16..32): their common part is
    // x 24..40.
    auto* outer = Place<Image>(canvas->transform(), {-8, 0}, {32, 16});
    outer->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    auto* inner = Place<Image>(outer->transform(), {16, 0}, {32, 16});
    inner->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    auto* child = Place<Image>(inner->transform(), {0, 0}, {64, 48});
    child->SetColor(Color::green());
    // An empty fill leaves the mask no shape: its child is not drawn.
    auto* empty = Place<Image>(canvas->transform(), {0, 18}, {64, 8});
    empty->SetType(Image::Type::Filled);
    empty->SetFillAmount(0);
    empty->gameObject()->AddComponent<Mask>();
    Place<Image>(empty->transform(), {0, 0}, {64, 8})->SetColor(Color::red());
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 32, 24), kGreen));
    EXPECT_TRUE(Near(AtScreen(frame, 16, 24), kClear));
    EXPECT_TRUE(Near(AtScreen(frame, 48, 24), kClear));
    EXPECT_TRUE(Near(AtScreen(frame, 32, 42), kClear));
}

TEST_F(GpuCanvasTest, CanvasesDrawInSortingOrderAndGroupsFadeThem) {
    MakeCamera();
    Canvas* top = MakeCanvas(1);
    Place<Image>(top->transform(), {0, 0}, {20, 20})->SetColor(Color::red());
    Canvas* below = MakeCanvas(0);
    Place<Image>(below->transform(), {0, 0}, {40, 40})->SetColor(Color::blue());
    FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 32, 24), kRed));
    EXPECT_TRUE(Near(AtScreen(frame, 32 + 15, 24), kBlue));

    top->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 32, 24), {128, 0, 128, 255}, 3));
}

TEST_F(GpuCanvasTest, AnImageShowsItsSpritesPartOfTheTexture) {
    MakeCamera();
    // The sprite is the texture's right pixel.
    auto texture = RedThenBlue();
    Canvas* canvas = MakeCanvas();
    Place<Image>(canvas->transform(), {0, 0}, {20, 20})->SetSprite(Sprite::Create(texture, Rect(1, 0, 1, 1)));
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 26, 24), kBlue));
    EXPECT_TRUE(Near(AtScreen(frame, 38, 24), kBlue));
}

TEST_F(GpuCanvasTest, AFilledBarShowsItsFillAmount) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    auto* bar = Place<Image>(canvas->transform(), {0, 0}, {40, 10});
    bar->SetColor(Color::green());
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    // The bar spans x 12..52: a quarter of it is green.
    FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 14, 24), kGreen));
    EXPECT_TRUE(Near(AtScreen(frame, 24, 24), kClear));
    bar->SetFillAmount(0.75f);
    frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 40, 24), kGreen));
    EXPECT_TRUE(Near(AtScreen(frame, 50, 24), kClear));
}

TEST_F(GpuCanvasTest, TextDrawsItsGlyphsInsideItsRectangleAndNothingOutside) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    auto* text = Place<Text>(canvas->transform(), {0, 0}, {40, 20});
    text->SetFont(Font::Load(BRASK_TEST_FONT));
    text->SetFontSize(14);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("HIH");
    text->SetColor(Color::white());
    const FramePixels frame = Frame();
    const Split shown = SplitByCentre(frame, [](Color32 c) { return !Near(c, kClear, 30); });
    const Split full = SplitByCentre(frame, [](Color32 c) { return Near(c, {255, 255, 255, 255}, 30); });
    EXPECT_EQ(shown.outside, 0);
    // Glyph strokes, not boxes: some of the rectangle is lit, most is not.
    EXPECT_GT(full.inside, 20);
    EXPECT_LT(shown.inside, 40 * 20 / 2);
}

TEST_F(GpuCanvasTest, MeshTextsDrawTheirGlyphsOnTheCanvasAndInTheWorld) {
    enum class Kind { Canvas, World, WorldCulled };
    for (Kind kind : {Kind::Canvas, Kind::World, Kind::WorldCulled}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Camera* camera = MakeCamera();
        camera->SetCullingMask(~(1 << 9));
        GameObject* root = nullptr;
        MeshText* text = nullptr;
        if (kind == Kind::Canvas) {
            Canvas* canvas = MakeCanvas();
            root = canvas->gameObject();
            text = Place<UIMeshText>(canvas->transform(), {0, 0}, {40, 20});
        } else {
            // Two units across at five in front: about the 40 x 20 pixels of the canvas case.
            root = Create("Sign");
            text = root->AddComponent<WorldMeshText>();
            if (kind == Kind::WorldCulled) root->SetLayer(9);
        }
        text->SetFont(Font::Load(BRASK_TEST_FONT));
        text->SetFontSize(14);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetText("HIH");
        text->SetColor(Color::white());
        const Split shown = SplitByCentre(Frame(), [](Color32 c) { return Near(c, {255, 255, 255, 255}, 60); });
        EXPECT_EQ(shown.outside, 0);
        if (kind == Kind::WorldCulled)
            EXPECT_EQ(shown.inside, 0);
        else
            EXPECT_GT(shown.inside, 10);
        EXPECT_LT(shown.inside, 40 * 20 / 2);
        world().DestroyImmediate(camera->gameObject());
        world().DestroyImmediate(root);
    }
}

TEST_F(GpuCanvasTest, MarksAreDrawnOverTheirBaseAndAFallbackFontDrawsWhatTheFontLacks) {
    Text* text = MakeGlyphText();
    // The lit pixels' rows and columns, from the top left.
    struct Ink {
        int count = 0, top = 1000, left = 1000, right = -1;
    };
    auto inkOf = [&](const FramePixels& frame) {
        Ink ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!Near(frame.At(x, y), kClear, 60)) {
                    ++ink.count;
                    ink.top = std::min(ink.top, y);
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    };
    text->SetFont(Font::Load(BRASK_TEST_FONT));
    text->SetText("e");
    const Ink plain = inkOf(Frame());
    ASSERT_GT(plain.count, 20);
    // An e with a combining acute, and the same font given as a broken font's fallback.
    text->SetText("e\xCC\x81");
    const Ink accented = inkOf(Frame());
    auto broken = Font::LoadFromMemory("not a font", "Broken.ttf");
    text->SetFont(broken);
    const Ink none = inkOf(Frame());
    broken->SetFallbacks({Font::Load(BRASK_TEST_FONT)});
    text->SetVerticesDirty();
    const Ink fallback = inkOf(Frame());

    // The accent is drawn above the e and within its columns, not beside it.
    EXPECT_LT(accented.top, plain.top - 3);
    EXPECT_GT(accented.count, plain.count + 5);
    EXPECT_GE(accented.left, plain.left - 2);
    EXPECT_LE(accented.right, plain.right + 2);
    // A font without glyphs draws nothing; its fallback draws them (the lines keep the broken
    // font's fixed height, so they sit a little apart).
    EXPECT_EQ(none.count, 0);
    EXPECT_GT(fallback.count, plain.count * 3 / 4);
    EXPECT_NEAR(fallback.top, accented.top, 4);
}

// The content's fonts draw the Chinese of the title and the Arabic the right-to-left texts show with
// glyphs of their own. A font draws every character it lacks with one and the same missing-glyph
// box, so two different characters leaving the same ink are boxes, and leaving different ink are
// glyphs.
TEST_F(GpuCanvasTest, TheContentsFontsDrawChineseAndArabicWithTheirGlyphsNotMissingGlyphBoxes) {
    Folders::SetPackaged(BRASK_TEST_CONTENT);
    Text* text = MakeGlyphText();
    // The Arabic font's lines are twice its size apart: the line is drawn past the rectangle.
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    // The lit pixels of a frame of `shown` drawn with `font`.
    auto inkOf = [&](const std::shared_ptr<Font>& font, const std::string& shown) {
        text->SetFont(font);
        text->SetText(shown);
        text->SetVerticesDirty();
        const FramePixels frame = Frame();
        std::vector<bool> lit(static_cast<std::size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                lit[static_cast<std::size_t>(y * kWidth + x)] = !Near(frame.At(x, y), kClear, 60);
        return lit;
    };
    auto count = [](const std::vector<bool>& lit) {
        return static_cast<int>(std::count(lit.begin(), lit.end(), true));
    };
    auto apart = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };

    // The default font as the content sets it up (the Latin font and its listed fallbacks), the
    // Latin font alone, and the font right-to-left texts swap in for Arabic.
    const auto packaged = Font::GetDefault();
    const auto latin = Font::Load(BRASK_TEST_FONT);
    const auto arabic = Font::Load("Assets/Tolm/Res/Common/Fonts/SFArabic-Regular.ttf");
    ASSERT_TRUE(packaged->loaded() && latin->loaded() && arabic->loaded());
    ASSERT_FALSE(packaged->fallbacks().empty()) << "Fonts/Fallbacks.json lists no font that loads";
    const std::string title =
        "\xE7\x82\xB9\xE5\x87\xBB\xE5\xB1\x8F\xE5\xB9\x95\xE5\xBC\x80\xE5\xA7\x8B";  // the title's line
    const std::string dian = "\xE7\x82\xB9", ji = "\xE5\x87\xBB";
    // An initial beh and an isolated lam, as the right-to-left step leaves Arabic letters.
    const std::string beh = "\xEF\xBA\x91", lam = "\xEF\xBB\x9D";
    struct Case {
        const char* name;
        std::shared_ptr<Font> font;
        std::string first, second;
        bool glyphs;
    };
    for (const Case& c : {Case{"Chinese, the default font", packaged, dian, ji, true},
                          Case{"Chinese, the Latin font alone", latin, dian, ji, false},
                          Case{"Arabic, the right-to-left font", arabic, beh, lam, true},
                          Case{"Chinese, the right-to-left font", arabic, dian, ji, false}}) {
        SCOPED_TRACE(c.name);
        const auto first = inkOf(c.font, c.first), second = inkOf(c.font, c.second);
        EXPECT_GT(count(first), 20);
        EXPECT_GT(count(second), 20);
        if (c.glyphs)
            EXPECT_GT(apart(first, second), 40);
        else
            EXPECT_LT(apart(first, second), 4);
    }
    // Every character of the title's line leaves ink of its own, none the Latin font's box.
    const auto box = inkOf(latin, dian);
    for (std::size_t pos = 0; pos < title.size(); pos += 3) {
        const std::string ch = title.substr(pos, 3);
        SCOPED_TRACE(ch);
        const auto drawn = inkOf(packaged, ch);
        EXPECT_GT(count(drawn), 20);
        EXPECT_GT(apart(drawn, box), 40);
    }
}

TEST_F(GpuCanvasTest, ACameraCanvasDrawsOverItsCamerasViewOnly) {
    // A full-screen camera below, and the canvas's camera on the left half.
    MakeCamera()->SetDepth(-1);
    Camera* left = MakeCamera();
    left->SetRect({0, 0, 0.5f, 1});
    left->SetBackgroundColor(Color::blue());
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(left);
    canvas->SetPlaneDistance(2);
    // A bar over the canvas's lower half.
    auto* bar = Place<Image>(canvas->transform(), {0, -12}, {1000, 24});
    bar->SetColor(Color::green());
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 10, 6), kGreen));
    EXPECT_TRUE(Near(AtScreen(frame, 10, 40), kBlue));
    EXPECT_TRUE(Near(AtScreen(frame, 50, 6), kClear));
}

}  // namespace

namespace {

// A white square 8 pixels across at the centre of a black frame (an orthographic camera showing a
// pixel a unit), and a global volume whose profile glows.
class GpuBloomTest : public GpuCanvasTest {
protected:
    static constexpr Color32 kBlack{0, 0, 0, 255};

    Camera* MakeBlackCamera() {
        Camera* camera = MakeCamera();
        camera->SetBackgroundColor(Color::black());
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kHeight / 2.0f);
        return camera;
    }
    void MakeSquare() { Shape(PrimitiveType::Cube, {0, 0, 0}, 8, Flat(Color::white())); }
    PostProcessVolume* MakeVolume(float bloom) {
        auto* volume = Create("Volume")->AddComponent<PostProcessVolume>();
        volume->profile()->Add<ImageEnhancement>()->bloomIntensity.Override(bloom);
        return volume;
    }
    // The brightness `d` pixels right of the square's right edge (x 36) on its middle row.
    static int Beside(const FramePixels& frame, int d) { return Brightness(AtScreen(frame, 35 + d, kHeight / 2)); }
};

TEST_F(GpuBloomTest, ABrightSquareGlowsIntoItsSurroundingsFallingOffWithDistance) {
    MakeBlackCamera();
    MakeSquare();
    MakeVolume(0.5f);
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 32, 24), {255, 255, 255, 255}));
    const int near = Beside(frame, 1), mid = Beside(frame, 4), far = Beside(frame, 9);
    EXPECT_GT(near, 3 * 20) << "the glow just outside the square";
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    // The same above it, and nothing in the frame's corner.
    EXPECT_GT(Brightness(AtScreen(frame, 32, 29)), 3 * 20);
    EXPECT_EQ(AtScreen(frame, 1, 1), kBlack);
    // The glow adds light: it is grey, never coloured.
    const Color32 glow = AtScreen(frame, 37, kHeight / 2);
    EXPECT_TRUE(glow.r == glow.g && glow.g == glow.b) << int(glow.r) << ", " << int(glow.g) << ", " << int(glow.b);
}

TEST_F(GpuBloomTest, AHigherIntensityGlowsMore) {
    MakeBlackCamera();
    MakeSquare();
    PostProcessVolume* volume = MakeVolume(0.2f);
    const FramePixels low = Frame();
    volume->profile()->Find<ImageEnhancement>()->bloomIntensity.Override(0.8f);
    const FramePixels high = Frame();
    for (int d : {1, 3, 6}) EXPECT_GT(Beside(high, d), Beside(low, d)) << d;
}

TEST_F(GpuBloomTest, WithoutAnEnabledGlowingGlobalVolumeTheFrameIsExactlyAsWithoutOne) {
    MakeBlackCamera();
    MakeSquare();
    const FramePixels plain = Frame();
    const int plainCalls = renderer().drawCalls();
    ASSERT_EQ(Beside(plain, 1), 0);
    struct Case {
        const char* name;
        void (*change)(PostProcessVolume&);
    };
    for (const Case& c : {
             Case{"intensity 0",
                  [](PostProcessVolume& v) { v.profile()->Find<ImageEnhancement>()->bloomIntensity.Override(0); }},
             Case{"volume disabled", [](PostProcessVolume& v) { v.SetEnabled(false); }},
             Case{"object inactive", [](PostProcessVolume& v) { v.gameObject()->SetActive(false); }},
             Case{"weight 0", [](PostProcessVolume& v) { v.SetWeight(0); }},
             Case{"not global", [](PostProcessVolume& v) { v.SetIsGlobal(false); }},
             Case{"effect off", [](PostProcessVolume& v) { v.profile()->Find<ImageEnhancement>()->active = false; }},
             Case{"no effect", [](PostProcessVolume& v) { v.profile()->Remove<ImageEnhancement>(); }},
         }) {
        SCOPED_TRACE(c.name);
        PostProcessVolume* volume = MakeVolume(0.8f);
        c.change(*volume);
        const FramePixels frame = Frame();
        EXPECT_EQ(renderer().drawCalls(), plainCalls) << "no passes of its own";
        EXPECT_TRUE(frame.pixels == plain.pixels);
        world().DestroyImmediate(volume->gameObject());
    }
}

TEST_F(GpuBloomTest, VolumesBlendByPriorityAndWeight) {
    MakeBlackCamera();
    MakeSquare();
    PostProcessVolume* alone = MakeVolume(0.4f);
    const FramePixels expected = Frame();
    ASSERT_GT(Beside(expected, 1), 0);
    world().DestroyImmediate(alone->gameObject());
    // Made first but above: the higher priority moves the lower one's 0.8 halfway towards 0.
    PostProcessVolume* above = MakeVolume(0.0f);
    above->SetPriority(1);
    above->SetWeight(0.5f);
    MakeVolume(0.8f);
    EXPECT_TRUE(Frame().pixels == expected.pixels);
}

TEST_F(GpuBloomTest, TheScreensOverlayCanvasIsDrawnCrispOverTheGlowAndACameraCanvasGlows) {
    Camera* camera = MakeBlackCamera();
    MakeVolume(1.0f);
    // An overlay square on the left, a camera canvas's on the right.
    Place<Image>(MakeCanvas()->transform(), {-16, 0}, {8, 8})->SetColor(Color::white());
    Canvas* seen = MakeCanvas();
    seen->SetRenderMode(RenderMode::ScreenSpaceCamera);
    seen->SetWorldCamera(camera);
    seen->SetPlaneDistance(2);
    Place<Image>(seen->transform(), {16, 0}, {8, 8})->SetColor(Color::white());
    const FramePixels frame = Frame();
    EXPECT_TRUE(Near(AtScreen(frame, 16, 24), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(AtScreen(frame, 48, 24), {255, 255, 255, 255}));
    for (int d : {1, 3}) {
        EXPECT_EQ(AtScreen(frame, 12 - d, 24), kBlack) << d;
        EXPECT_GT(Brightness(AtScreen(frame, 51 + d, 24)), 3 * 20) << d;
    }
}

TEST_F(GpuBloomTest, ACameraOverAnotherGlowsOnlyInItsRectangleAndKeepsWhatItDoesNotClear) {
    // A grey camera below that shows nothing; over its left half one that clears only depth and
    // shows the square.
    Camera* below = MakeCamera();
    below->SetDepth(-1);
    below->SetCullingMask(0);
    Camera* left = MakeBlackCamera();
    left->SetRect({0, 0, 0.5f, 1});
    left->SetClearFlags(Camera::ClearFlags::Depth);
    MakeSquare();
    MakeVolume(1.0f);
    const FramePixels frame = Frame();
    // The grey below shows through the upper camera with its glow added near the square only.
    EXPECT_TRUE(Near(AtScreen(frame, 16, 24), {255, 255, 255, 255}));
    EXPECT_GT(Brightness(AtScreen(frame, 16, 30)), Brightness(kClear) + 3 * 15);
    EXPECT_TRUE(Near(AtScreen(frame, 2, 46), kClear, 3));
    // None of it crosses into the camera below's half.
    EXPECT_EQ(AtScreen(frame, 33, 24), kClear);
}

}  // namespace
