/*
 * Checks the path from a marked graphic to its mesh: changes mark vertices dirty, the canvas
 * update that Step runs builds them through OnPopulateMesh, and mesh effects then alter the
 * result. Small graphics and listeners defined between the tests count builds and notifications or
 * fail on demand. Further tests cover the shared default material, fitters that size a rectangle
 * to its content, and masks that keep pointers from clipped areas. Changes are mostly followed by
 * a Step, since meshes and fitted sizes are settled there.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/render/Material.h"
#include "host/testing/UiFixture.h"
#include "host/ui/BaseMeshEffect.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/Mask.h"

namespace {

using namespace Host;

class CanvasUpdateTest : public Testing::UiFixture {};

UIVertex At(float x, float y) {
    UIVertex v;
    v.position = {x, y, 0};
    return v;
}

TEST_F(CanvasUpdateTest, TheVertexHelperBuildsQuadsAsTwoTrianglesAndRefusesBadIndices) {
    VertexHelper vh;
    // A vertex ahead of the quad shows that the quad's indices count from the vertices already
    // held, not from 0.
    vh.AddVert(At(9, 9));
    vh.AddUIVertexQuad({At(0, 0), At(0, 1), At(1, 1), At(1, 0)});
    EXPECT_EQ(vh.currentVertCount(), 5);
    EXPECT_EQ(vh.indices(), (std::vector<int>{1, 2, 3, 3, 4, 1}));
    // With 5 vertices the last index is 4, so 5 is the first one out of range.
    EXPECT_FALSE(vh.AddTriangle(0, 1, 5));
    EXPECT_FALSE(vh.AddTriangle(-1, 1, 2));
    EXPECT_EQ(vh.currentIndexCount(), 6);
    UIVertex v;
    // Index 3 is the quad's third corner, since the lone vertex took index 0.
    EXPECT_TRUE(vh.PopulateUIVertex(v, 3));
    EXPECT_EQ(v.position, (Vector3{1, 1, 0}));
    v.color = {1, 2, 3, 4};
    EXPECT_TRUE(vh.SetUIVertex(v, 3));
    EXPECT_EQ(vh.vertices()[3].color, (Color32{1, 2, 3, 4}));
    EXPECT_FALSE(vh.PopulateUIVertex(v, 5));
    EXPECT_FALSE(vh.SetUIVertex(v, -1));
    vh.Clear();
    EXPECT_EQ(vh.currentVertCount() + vh.currentIndexCount(), 0);
}

// Counts its builds and fills one triangle.
class Triangle : public Graphic {
public:
    // Tells a rebuild from a mere marking, which the mesh itself would not show.
    int builds = 0;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        ++builds;
        vh.Clear();
        vh.AddVert(At(0, 0));
        vh.AddVert(At(0, 10));
        vh.AddVert(At(10, 0));
        vh.AddTriangle(0, 1, 2);
    }
};

// Moves every vertex right by `shift`.
class Shift : public BaseMeshEffect {
public:
    float shift = 5;
    void ModifyMesh(VertexHelper& vh) override {
        UIVertex v;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            // Works on a copy, so the changed vertex has to be written back. Both results can be
            // ignored because `i` stays below the count.
            vh.PopulateUIVertex(v, i);
            v.position.x += shift;
            vh.SetUIVertex(v, i);
        }
    }
};

// One square of side `side` from the origin; a failing one throws halfway through its build.
class Square : public Graphic {
public:
    float side = 1;
    bool fail = false;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        vh.Clear();
        vh.AddVert(At(0, 0));
        // Thrown with one vertex already added, so the builder holds an unfinished mesh when the
        // exception leaves.
        if (fail) throw std::runtime_error("no square today");
        vh.AddVert(At(0, side));
        vh.AddVert(At(side, side));
        vh.AddVert(At(side, 0));
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(2, 3, 0);
    }
};

TEST_F(CanvasUpdateTest, EveryGraphicKeepsItsOwnMeshAndOneThatFailsToBuildDrawsNothing) {
    auto* a = MakeRect("A", canvas->transform(), {}, {50, 50})->gameObject()->AddComponent<Square>();
    auto* b = MakeRect("B", canvas->transform(), {}, {50, 50})->gameObject()->AddComponent<Square>();
    a->side = 2;
    b->side = 3;
    // Vertex 2 is the corner at (side, side), so it shows which size the mesh was built with; at()
    // throws if the mesh is empty.
    const auto corner = [](const Graphic* g) { return g->mesh().vertices.at(2).position; };
    Step();
    EXPECT_EQ(corner(a), (Vector3{2, 2, 0}));
    EXPECT_EQ(corner(b), (Vector3{3, 3, 0}));
    // Rebuilt alone, one graphic changes nothing of the other's, whatever was built in between.
    for (const float side : {4.0f, 1.0f, 7.0f}) {
        b->side = side;
        // Setting `side` is a plain field write that marks nothing; without this call the old mesh
        // would stay. `a` is not marked and has to keep its corner at (2, 2).
        b->SetVerticesDirty();
        Step();
        EXPECT_EQ(corner(a), (Vector3{2, 2, 0}));
        EXPECT_EQ(corner(b), (Vector3{side, side, 0}));
        EXPECT_EQ(b->mesh().vertices.size(), 4u);
        EXPECT_EQ(b->mesh().indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    }
    // A build that throws is logged and leaves no half-built mesh; the graphic builds again later.
    a->fail = true;
    a->SetVerticesDirty();
    Step();
    EXPECT_TRUE(logs().Contains("no square today", LogType::Exception));
    EXPECT_TRUE(a->mesh().vertices.empty());
    EXPECT_TRUE(a->mesh().indices.empty());
    // 7 is the last side from the loop: the failure of `a` leaves the mesh of `b` alone.
    EXPECT_EQ(corner(b), (Vector3{7, 7, 0}));
    a->fail = false;
    a->SetVerticesDirty();
    Step();
    EXPECT_EQ(corner(a), (Vector3{2, 2, 0}));
}

TEST_F(CanvasUpdateTest, MeshesAreBuiltOnceByTheCanvasUpdateAndMeshEffectsChangeThem) {
    RectTransform* rt = MakeRect("Graphic", canvas->transform(), {}, {50, 50});
    auto* g = rt->gameObject()->AddComponent<Triangle>();
    int marked = 0;
    // Registered after the graphic was enabled, so that first marking is not in the count.
    const ListenerId id = g->RegisterDirtyVerticesCallback([&] { ++marked; });
    Step();
    EXPECT_EQ(g->builds, 1) << "built for its enabling";
    g->SetColor(Color::red());
    g->SetColor(Color::blue());
    rt->SetSizeDelta({60, 60});
    // Two colours and one size change mark three times, yet the next Step builds once for all of
    // them.
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(g->builds, 1) << "nothing is built before the canvas asks";
    Step();
    EXPECT_EQ(g->builds, 2);
    EXPECT_FALSE(g->verticesDirty());
    g->SetColor(Color::blue());
    Step();
    EXPECT_EQ(g->builds, 2) << "an unchanged colour marks nothing";

    auto* shift = rt->gameObject()->AddComponent<Shift>();
    Step();
    ASSERT_EQ(g->mesh().vertices.size(), 3u);
    // The graphic put this vertex at (0, 10); the effect added 5 to x.
    EXPECT_EQ(g->mesh().vertices[1].position, (Vector3{5, 10, 0}));
    EXPECT_EQ(g->mesh().indices, (std::vector<int>{0, 1, 2}));
    shift->SetEnabled(false);
    Step();
    // Back at 0 because a rebuild starts from the graphic's own vertices, so shifts do not pile up
    // from build to build.
    EXPECT_EQ(g->mesh().vertices[1].position, (Vector3{0, 10, 0}));
    g->UnregisterDirtyVerticesCallback(id);
    g->SetColor(Color::green());
    // The three from before, one for adding the effect and one for disabling it. Green comes after
    // the callback was removed and is not heard.
    EXPECT_EQ(marked, 5);
}

TEST_F(CanvasUpdateTest, ARawImagesQuadRunsFromTheBottomLeftClockwiseWithItsUvRect) {
    RawImage* raw = MakeRect("Raw", canvas->transform(), {}, {100, 40})->gameObject()->AddComponent<RawImage>();
    // Starts at (0.5, 0.25) and is 0.5 wide and high, so the far corner is (1, 0.75).
    raw->SetUvRect({0.5f, 0.25f, 0.5f, 0.5f});
    Step();
    const UIMesh& mesh = raw->mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // A 100 by 40 rectangle around a centred pivot reaches 50 to either side and 20 up and down.
    const Vector3 corners[] = {{-50, -20, 0}, {-50, 20, 0}, {50, 20, 0}, {50, -20, 0}};
    const Vector2 uvs[] = {{0.5f, 0.25f}, {0.5f, 0.75f}, {1, 0.75f}, {1, 0.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.vertices[i].position, corners[i]) << i;
        EXPECT_EQ(mesh.vertices[i].uv0.xy(), uvs[i]) << i;
    }
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(CanvasUpdateTest, GraphicsShareTheDefaultMaterialUntilTheyHaveTheirOwn) {
    Image* a = MakeImage("A", canvas->transform(), {}, {10, 10});
    Image* b = MakeImage("B", canvas->transform(), {}, {10, 10});
    ASSERT_NE(a->material(), nullptr);
    EXPECT_EQ(a->material(), b->material());
    EXPECT_EQ(a->material(), Graphic::defaultGraphicMaterial());
    EXPECT_EQ(a->material()->name(), "Default UI Material");
    auto own = std::make_shared<Material>("Custom");
    a->SetMaterial(own);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->materialForRendering(), own);
    // Null does not leave the image without a material: it goes back to the shared default.
    a->SetMaterial(nullptr);
    EXPECT_EQ(a->material(), b->material());
    a->SetCull(true);
    EXPECT_TRUE(a->cull());
}

// Counts the size-changed notifications its object receives.
class SizeListener : public Behaviour, public IRectTransformDimensionsChangeHandler {
public:
    int heard = 0;
    void OnRectTransformDimensionsChange() override { ++heard; }
};

TEST_F(CanvasUpdateTest, FittersSizeTheirRectangleToTheirContentAfterEveryChange) {
    RectTransform* row = MakeRect("Row", canvas->transform(), {}, {10, 10});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({5, 5, 2, 2});
    RectTransform* first = MakeRect("First", row, {}, {50, 20});
    MakeRect("Second", row, {}, {70, 30});
    auto* heard = row->gameObject()->AddComponent<SizeListener>();
    auto* fitter = row->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // Width is 5 + 50 + 10 + 70 + 5 = 140, padding, children and spacing; height is the taller
    // child's 30 plus 2 + 2.
    EXPECT_EQ(row->rect().size(), (Vector2{140, 34}));
    EXPECT_EQ(heard->heard, 2) << "one notification per axis sized";
    first->SetSizeDelta({80, 20});
    row->SetSizeDelta({1, 1});
    Step();
    // The first child's 80 in place of 50 adds 30 to the width; the {1, 1} set by hand does not
    // last.
    EXPECT_EQ(row->rect().size(), (Vector2{170, 34})) << "its own size change has it fit again";
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    Step();
    // The children add nothing to the minimum, which leaves 5 + 5 of padding and 10 of spacing.
    EXPECT_EQ(row->rect().width, 20) << "padding and spacing";

    // An image asks for its sprite's size; a stretched child hears its parent's change.
    Image* icon = MakeImage("Icon", canvas->transform(), {}, {10, 10});
    icon->SetSprite(Sprite::Create(std::make_shared<Texture2D>(64, 32)));
    RectTransform* fill = MakeRect("Fill", icon->transform(), {}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    // Added after the anchors are set, so it does not hear those changes, just the one that comes
    // from the parent's resize.
    auto* fillHeard = fill->gameObject()->AddComponent<SizeListener>();
    auto* iconFitter = icon->gameObject()->AddComponent<ContentSizeFitter>();
    iconFitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // Only the width is fitted, to the sprite's 64; the height keeps its 10.
    EXPECT_EQ(icon->rectTransform()->rect().size(), (Vector2{64, 10}));
    EXPECT_EQ(fillHeard->heard, 1);
}

TEST_F(CanvasUpdateTest, MasksLetNoPointerReachWhatTheyClipAway) {
    struct Case {
        const char* mask;
        bool enabled;
        Vector2 at;
        bool hit;
    };
    const Case cases[] = {
        {"Mask", true, {500, 250}, true},       {"Mask", true, {580, 250}, false},
        {"Mask", false, {580, 250}, true},      {"RectMask2D", true, {580, 250}, false},
        {"RectMask2D", true, {540, 250}, true}, {"RectMask2D", false, {580, 250}, true},
    };
    // The wide image spans x 350-650. At 580 it is hit unless an enabled mask on the frame clips
    // it; 500 and 540 lie inside the frame and are hit either way.
    for (const Case& c : cases) {
        Image* frame = MakeImage(c.mask, canvas->transform(), {}, {100, 100});  // x 450-550
        Image* wide = MakeImage("Wide", frame->transform(), {}, {300, 100});
        // Compares as a string, since == on two char pointers would compare addresses. The cast
        // gives both branches of the conditional a common type.
        Behaviour* mask = std::string(c.mask) == "Mask"
                              ? static_cast<Behaviour*>(frame->gameObject()->AddComponent<Mask>())
                              : frame->gameObject()->AddComponent<RectMask2D>();
        mask->SetEnabled(c.enabled);
        EXPECT_EQ(wide->Raycast(c.at, nullptr), c.hit) << c.mask << " " << c.enabled << " " << c.at.x;
        // Removed at once, so the next case does not share the canvas with this frame.
        world().DestroyImmediate(frame->gameObject());
    }
    // The object carries nothing but the mask, so the mask has no graphic to take its shape from.
    Mask* mask = Create("Bare")->AddComponent<Mask>();
    EXPECT_FALSE(mask->MaskEnabled()) << "no graphic to clip with";
    EXPECT_TRUE(mask->showMaskGraphic());
}

}  // namespace
