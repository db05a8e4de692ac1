/*
 * Checks rectangle layout against a 200 x 100 parent centred on the origin, so each expected
 * corner can be worked out by hand from anchors, pivot, anchored position and size delta. The
 * first tests place children under that parent, then move, scale or resize it and read the results
 * back. A further test swaps a plain transform for a rectangle on an object that already has a
 * parent, siblings and a child. The last two build objects from JSON and follow the rectangle into
 * an instantiated copy and back out through the scene writer.
 */
#include <gtest/gtest.h>

#include "host/object/World.h"
#include "host/reflect/TransformExtension.h"
#include "host/scene/Instantiate.h"
#include "host/scene/SceneReader.h"
#include "host/scene/SceneWriter.h"
#include "host/testing/UiFixture.h"
#include "host/ui/RectTransform.h"

namespace {

using namespace Host;
using Testing::ExpectNear;

// The parent hangs under no canvas and stays at the origin, so world corners come out in the same
// units as the sizes set here. A helper that moved or scaled it would shift the expected numbers
// of the tests that use it.
class RectTransformTest : public Testing::HostFixture {
protected:
    // A 200 x 100 rectangle centred on the origin.
    RectTransform* MakeParent() {
        auto* rt = Create("Parent")->AddComponent<RectTransform>();
        rt->SetSizeDelta({200, 100});
        return rt;
    }
    RectTransform* MakeChild(RectTransform* parent) {
        auto* rt = Create("Child")->AddComponent<RectTransform>();
        // With false the child keeps its local values instead of its world placement, so its place
        // follows from the parent and the anchors set afterwards.
        rt->SetParent(parent, false);
        return rt;
    }
};

// One placement and its expected outcome. `rect` is in the child's own space, measured from its
// pivot, while the two corners are in world space. For a pivot of (1, 1) and a size of 20 x 20 the
// rect therefore starts at (-20, -20), wherever the child lies.
struct GeometryCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 bottomLeft, topRight;  // world corners
};

TEST_F(RectTransformTest, RectAndWorldCornersFollowAnchorsAndPivot) {
    // Size is the anchors' span plus sizeDelta; the pivot lies at anchoredPosition from the point
    // that the pivot picks within the span. Take the last case: the span is the whole parent,
    // pivot (0, 1) picks its top-left corner (-100, 50), and (5, -5) moves that to (-95, 45). The
    // size is 200 x 100, so the corners are (-95, -55) and (105, 45).
    const GeometryCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {50, 20},
         {-25, -10, 50, 20},
         {-25, -10},
         {25, 10}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-90, -45, 180, 90},
         {-90, -45},
         {90, 45}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {30, 40}, {0, 0, 30, 40}, {-90, -45}, {-60, -5}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {-20, -20, 20, 20}, {70, 20}, {90, 40}},
        {"bar along the middle",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 0},
         {0, 30},
         {-100, 0, 200, 30},
         {-100, 0},
         {100, 30}},
        {"stretched, pivot off centre",
         {0, 0},
         {1, 1},
         {0, 1},
         {5, -5},
         {0, 0},
         {0, -100, 200, 100},
         {-95, -55},
         {105, 45}},
    };
    RectTransform* parent = MakeParent();
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeChild(parent);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        const Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
        EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
        // The size was set last, so this also shows that changing the size delta leaves the
        // anchored position alone.
        ExpectNear(rt->anchoredPosition(), c.anchoredPosition);
        const auto corners = rt->GetWorldCorners();
        // The corners run clockwise from the bottom left: bottom-left, top-left, top-right,
        // bottom-right.
        ExpectNear(corners[0], {c.bottomLeft.x, c.bottomLeft.y, 0});
        ExpectNear(corners[1], {c.bottomLeft.x, c.topRight.y, 0});
        ExpectNear(corners[2], {c.topRight.x, c.topRight.y, 0});
        ExpectNear(corners[3], {c.topRight.x, c.bottomLeft.y, 0});

        // The same rectangle under a parent moved and scaled: corners move and scale with it.
        parent->SetLocalPosition({1000, 0, 0});
        parent->SetLocalScale({2, 2, 1});
        const auto scaled = rt->GetWorldCorners();
        // The scale applies before the move. For "centred", the left edge at -25 lands at 1000 + 2
        // * -25 = 950.
        ExpectNear(scaled[0], {1000 + 2 * c.bottomLeft.x, 2 * c.bottomLeft.y, 0});
        ExpectNear(scaled[2], {1000 + 2 * c.topRight.x, 2 * c.topRight.y, 0});
        // The cases share this parent, so it must go back to the origin at scale 1 or the next
        // case's unscaled corners would be wrong.
        parent->SetLocalPosition({});
        parent->SetLocalScale(Vector3::one());
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
    RectTransform* parent = MakeParent();
    RectTransform* fill = MakeChild(parent);
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    // A negative delta on a stretched axis is a margin: the fill is 20 smaller than its parent
    // each way, 180 x 80 to begin with.
    fill->SetSizeDelta({-20, -20});
    RectTransform* corner = MakeChild(fill);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-5, -5});
    corner->SetSizeDelta({10, 10});

    // The parent has no rectangle above it, so the width given is the width it gets. The fill
    // follows at 400 - 20 = 380, while its height stays at 80.
    parent->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    EXPECT_NEAR(parent->rect().width, 400, 1e-3f);
    EXPECT_NEAR(fill->rect().width, 380, 1e-3f);
    ExpectNear(corner->anchoredPosition(), {-5, -5});
    // The corner rides the fill's top-right corner: (190 - 5, 40 - 5) from the centre.
    ExpectNear(corner->position(), {185, 35, 0});

    // Along a stretched axis the size given counts the anchors' span.
    fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_NEAR(fill->rect().height, 50, 1e-3f);
    // The anchors span the parent's height of 100, so a height of 50 is stored as a delta of 50 -
    // 100 = -50.
    EXPECT_NEAR(fill->sizeDelta().y, -50, 1e-3f);
    // The offset is the distance from the lower-left anchor to the lower-left corner. With the
    // pivot in the middle it is half the missing size: 20 / 2 = 10 across and 50 / 2 = 25 up.
    ExpectNear(fill->offsetMin(), {10, 25});
    // Zero offsets on both sides put the corners on the anchors, so the fill covers the parent's
    // full 400 x 100 again, and the size delta set above no longer counts.
    fill->SetOffsetMin({0, 0});
    fill->SetOffsetMax({0, 0});
    EXPECT_NEAR(fill->rect().width, 400, 1e-3f);
    EXPECT_NEAR(fill->rect().height, 100, 1e-3f);
    ExpectNear(fill->anchoredPosition(), {0, 0});
}

TEST_F(RectTransformTest, AddingARectTransformReplacesTheTransformInPlace) {
    GameObject* root = Create("Root");
    GameObject* first = Create("First");
    GameObject* go = Create("Middle");
    GameObject* last = Create("Last");
    GameObject* kid = Create("Kid");
    for (GameObject* g : {first, go, last}) g->transform()->SetParent(root->transform(), false);
    kid->transform()->SetParent(go->transform(), false);
    go->transform()->SetLocalPosition({3, 4, 5});
    go->transform()->SetLocalScale({2, 2, 2});
    // Holds the old transform through a handle, because a raw pointer could not be tested once the
    // component has been replaced.
    Ref<Transform> old(go->transform());

    auto* rt = go->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(go->GetComponent<Transform>(), rt);
    EXPECT_FALSE(old) << "the replaced transform reads as destroyed";
    EXPECT_EQ(rt->parent(), root->transform());
    // Index 1 keeps the object between "First" and "Last"; a replacement appended to the root's
    // children would read 2.
    EXPECT_EQ(rt->GetSiblingIndex(), 1);
    ASSERT_EQ(rt->childCount(), 1);
    EXPECT_EQ(kid->transform()->parent(), rt);
    // The kid has no local offset, so its world position equals that of the new transform. This
    // shows that the local position was carried over along with the child link.
    ExpectNear(kid->transform()->position(), {3, 4, 5});
    ExpectNear(rt->localScale(), {2, 2, 2});
    // A second one is the same one.
    rt->SetSizeDelta({7, 8});
    EXPECT_EQ(go->AddComponent<RectTransform>(), rt);
    EXPECT_EQ(go->AddComponent<Transform>(), rt) << "a rectangle is never turned back";
    ExpectNear(rt->sizeDelta(), {7, 8});
    Step();
}

TEST_F(RectTransformTest, SceneFilesAndCopiesKeepTheRectangle) {
    const auto objects = nlohmann::json::parse(R"([
      {"name": "Panel", "transform": {"rect": {"sizeDelta": [200, 100]}},
       "children": [{"name": "Bar", "transform": {"position": [0, 0, 1], "rect": {
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-10, 20],
          "anchoredPosition": [0, -5]}}}]}
    ])");
    std::vector<GameObject*> roots;
    {
        // The inner scope closes the batch as soon as the objects are built, before anything about
        // them is checked.
        World::Batch batch(world());
        roots = SceneReader("test objects").Build(objects, world().ActiveScene());
    }
    ASSERT_EQ(roots.size(), 1u);
    auto* bar = dynamic_cast<RectTransform*>(roots[0]->transform()->Find("Bar"));
    ASSERT_NE(bar, nullptr);
    // The bar is stretched across the panel's 200 with a delta of -10, which gives 190.
    EXPECT_NEAR(bar->rect().width, 190, 1e-3f);
    ExpectNear(bar->anchoredPosition(), {0, -5});
    // The anchors lie on the panel's top edge at y = 50 and the pivot is on the bar's own top
    // edge, so -5 puts it at 45. The rect says nothing about depth; z = 1 comes from "position".
    ExpectNear(bar->localPosition(), {0, 45, 1});

    GameObject* copy = Instantiate(roots[0]);
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<RectTransform*>(copy->transform()->Find("Bar"));
    ASSERT_NE(copied, nullptr);
    ExpectNear(copied->anchorMin(), {0, 1});
    ExpectNear(copied->pivot(), {0.5f, 1});
    ExpectNear(copied->sizeDelta(), {-10, 20});
    ExpectNear(copied->anchoredPosition(), {0, -5});
    EXPECT_FALSE(logs().Contains("", LogType::Warning));
}

TEST_F(RectTransformTest, SceneFilesReachTheRectangleThroughTheEntryTheUiRegisters) {
    // The scene reader and writer know the rectangle only by the "rect" entry of the registry.
    const TransformExtension* entry = TypeRegistry::FindTransformExtension("rect");
    ASSERT_NE(entry, nullptr);
    // The lookup by type must give the same entry as the lookup by name, while a plain Transform
    // has none. That difference is what lets "Plain" below be written without a rect.
    EXPECT_EQ(TypeRegistry::TransformExtensionOf(typeid(RectTransform)), entry);
    EXPECT_EQ(TypeRegistry::TransformExtensionOf(typeid(Transform)), nullptr);

    const auto objects = nlohmann::json::parse(R"([
      {"name": "Flat", "transform": {"rect": 5}},
      {"name": "Odd", "transform": {"position": [1, 2, 3], "rect": {"pivot": "middle", "sizeDelta": [30, 40]}}},
      {"name": "Plain", "transform": {"position": [1, 2, 3]}}
    ])");
    std::vector<GameObject*> roots;
    {
        World::Batch batch(world());
        roots = SceneReader("test objects").Build(objects, world().ActiveScene());
    }
    ASSERT_EQ(roots.size(), 3u);
    // A rect that is not an object still makes a UI object, with the default rectangle.
    EXPECT_NE(dynamic_cast<RectTransform*>(roots[0]->transform()), nullptr);
    EXPECT_TRUE(logs().Contains("Transform rect of \"Flat\" in test objects is not an object", LogType::Warning));
    EXPECT_TRUE(
        logs().Contains("Transform pivot of \"Odd\" in test objects has a value of the wrong type (expected [x, y])",
                        LogType::Warning));
    EXPECT_EQ(logs().Count("", LogType::Warning), 2);
    EXPECT_EQ(dynamic_cast<RectTransform*>(roots[2]->transform()), nullptr);

    const nlohmann::json written = SceneWriter("test objects", SceneWriter::Mode::File).Write(roots);
    // The unreadable pivot fell back to the centre without costing the sizeDelta beside it. No
    // anchoredPosition was given, so [1, 2] comes from the x and y of "position".
    EXPECT_EQ(written[1]["transform"]["rect"], nlohmann::json::parse(R"({"anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [30, 40], "anchoredPosition": [1, 2]})"));
    EXPECT_EQ(written[1]["transform"]["position"], nlohmann::json::parse("[1, 2, 3]"));
    EXPECT_FALSE(written[2]["transform"].contains("rect"));
}

}  // namespace
