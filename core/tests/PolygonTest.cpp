// Polygon hit areas: the three crossing tests, ground polygons seen through a camera looking
// straight down, the registry's order and bounding circle, and a change of the local outline.
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/UI/Component/PolygonImage.h"
#include "core/Runtime/UI/Component/PolygonResponseCollider.h"
#include "core/Runtime/UI/Component/PolygonResponseMgr.h"
#include "core/Runtime/UI/QorImage.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"
#include "host/ui/RectTransform.h"
#include "host/ui/VertexHelper.h"

namespace {

using Qor::UI::PolygonResponseCollider;
using Qor::UI::PolygonResponseMgr;

// Corners in counter-clockwise order, with sides of length 1 so that expected centres and radii
// are easy to work out by hand.
const std::vector<Host::Vector2> UnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Fixture with a main camera 20 units above the ground, looking straight down. The projection is
// orthographic, so height does not distort the outlines on the ground.
class PolygonTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        Host::GameObject* go = Create("Main Camera");
        // The tag is what marks this camera as the main one for code that looks it up.
        go->SetTag("MainCamera");
        auto* camera = go->AddComponent<Host::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(10);
        go->transform()->SetPosition({0, 20, 0});
        go->transform()->SetRotation(Host::Quaternion::Euler({90, 0, 0}));
    }
    // A collider lying on the ground (local x-y is world x-z) at `offset`.
    PolygonResponseCollider* Collider(std::vector<Host::Vector2> outline, Host::Vector3 offset = {}) {
        Host::GameObject* go = Create("Area");
        go->transform()->SetPosition(offset);
        go->transform()->SetRotation(Host::Quaternion::Euler({90, 0, 0}));
        // Kept inactive so that the outline is in place before the collider is first enabled. The
        // caller activates it, and thereby also decides the order in which colliders register.
        go->SetActive(false);
        auto* collider = go->AddComponent<PolygonResponseCollider>();
        collider->UVPoints = std::move(outline);
        return collider;
    }
};

TEST_F(PolygonTest, CrossingTestsAgree) {
    // The points keep clear of the edges themselves, where crossing tests may differ. The last one
    // lies just inside a corner.
    const struct {
        Host::Vector2 point;
        bool inside;
    } cases[] = {{{0.5f, 0.5f}, true}, {{1.5f, 0.5f}, false}, {{0.5f, -0.1f}, false}, {{0.99f, 0.01f}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(PolygonResponseMgr::PosInPolygon(c.point, UnitSquare), c.inside) << c.point.x << "," << c.point.y;
        EXPECT_EQ(PolygonResponseMgr::PosInPolygon2(c.point, UnitSquare), c.inside) << c.point.x << "," << c.point.y;
        EXPECT_EQ(PolygonResponseMgr::PosInPolygon3(c.point, UnitSquare), c.inside) << c.point.x << "," << c.point.y;
    }
    // An outline without points contains nothing, and the three tests must cope with it without
    // reading a first corner.
    const std::vector<Host::Vector2> none;
    EXPECT_FALSE(PolygonResponseMgr::PosInPolygon({0, 0}, none));
    EXPECT_FALSE(PolygonResponseMgr::PosInPolygon2({0, 0}, none));
    EXPECT_FALSE(PolygonResponseMgr::PosInPolygon3({0, 0}, none));
}

TEST_F(PolygonTest, TheFirstEnabledColliderWinsAndTheCircleRejectsItsEdge) {
    PolygonResponseCollider* big = Collider({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    PolygonResponseCollider* small = Collider(UnitSquare);
    // Activated before the small one and so registered first. That is why it wins at (0.5, 0.5),
    // which lies in both squares.
    big->gameObject()->SetActive(true);
    small->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(small->GetPolygon(), UnitSquare);
    EXPECT_EQ(small->Center, Host::Vector2(0.5f, 0.5f));
    // The squared distance from the centre (0.5, 0.5) to a corner is 0.25 + 0.25 = 0.5.
    EXPECT_NEAR(small->SqrRadius, 0.5f, 1e-5);
    auto& mgr = *PolygonResponseMgr::GetInstance();
    EXPECT_EQ(mgr.GetResponseCollider({0.5f, 0.5f}), big);
    big->SetEnabled(false);
    EXPECT_EQ(mgr.GetResponseCollider({0.5f, 0.5f}), small);
    // (0, 0) lies on the small square's bounding circle: rejected before the polygon test.
    EXPECT_FALSE(small->FastCheckCollision({0, 0}));
    EXPECT_EQ(mgr.GetResponseCollider({0, 0}), nullptr);
    big->SetEnabled(true);  // enabled again: now behind the small one
    EXPECT_EQ(mgr.GetResponseCollider({0.5f, 0.5f}), small);
    // The small collider comes first but does not contain this point: its squared distance from
    // the centre is 2, beyond 0.5. The search has to go on to the next one.
    EXPECT_EQ(mgr.GetResponseCollider({1.5f, 1.5f}), big);
    // Deactivating the object takes its collider out of the registry, just as disabling the
    // component does. The shared manager is left without these two for the next test.
    small->gameObject()->SetActive(false);
    big->gameObject()->SetActive(false);
    EXPECT_EQ(mgr.GetResponseCollider({0.5f, 0.5f}), nullptr);
}

TEST_F(PolygonTest, OutlinesFollowTheTransformAndTheirLength) {
    PolygonResponseCollider* area = Collider(UnitSquare, {3, 0, 4});
    // Makes the collider follow its transform, so the move below reaches the world outline after a
    // step.
    area->AutoApply = true;
    area->gameObject()->SetActive(true);
    Step();
    // The local corner (1, 1) lands at x = 3 + 1 and z = 4 + 1.
    EXPECT_EQ(area->WorldPoints[2], Host::Vector2(4, 5));
    area->gameObject()->transform()->SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(area->Center, Host::Vector2(10.5f, 0.5f));
    area->UVPoints = {{0, 0}, {1, 0}, {0, 1}};
    // No step has run since the outline changed from four points to three, so it is this call that
    // rebuilds the world points. The third one, (0, 1), then lies at (10, 1).
    ASSERT_EQ(area->GetPolygon().size(), 3u);
    EXPECT_EQ(area->WorldPoints[2], Host::Vector2(10, 1));
    area->UVPoints.clear();
    // Without points there is no circle either, so the radius must fall back to 0 and not keep its
    // old value.
    area->ApplyWorldPoints();
    EXPECT_TRUE(area->WorldPoints.empty());
    EXPECT_EQ(area->SqrRadius, 0);
    area->gameObject()->SetActive(false);
}

TEST_F(PolygonTest, PolygonImageStretchesTheSpriteOutlineOverTheRectangle) {
    Host::GameObject* go = Create("Image");
    auto* rect = go->AddComponent<Host::RectTransform>();
    // Twice as wide as high, so that mixing up the two axes would show in the expected positions.
    rect->SetSizeDelta({100, 50});
    auto* image = go->AddComponent<Qor::UI::QorImage>();
    auto* effect = go->AddComponent<Qor::UI::PolygonImage>();
    auto sprite = Host::Sprite::Create(std::make_shared<Host::Texture2D>(100, 100));
    image->SetSprite(sprite);
    // Builds a new mesh for each use, because ModifyMesh changes the one it is given. The vertices
    // start with zero texture coordinates, so the 0.5 values checked later must come from the
    // sprite.
    const auto quad = [] {
        Host::VertexHelper vh;
        for (int i = 0; i < 4; ++i) vh.AddVert({static_cast<float>(i), 0, 0}, {255, 255, 255, 255}, {});
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(2, 3, 0);
        return vh;
    };
    // The sprite's own quad leaves the image's mesh alone.
    Host::VertexHelper plain = quad();
    effect->ModifyMesh(plain);
    EXPECT_EQ(plain.currentVertCount(), 4);
    EXPECT_EQ(plain.currentIndexCount(), 6);

    // An octagon (one vertex beyond the sprite's box) of 8 vertices and 18 indices.
    std::vector<Host::Vector2> outline{{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.7f, 0},      {0.5f, 0.25f},
                                       {0.25f, 0.5f},   {-0.25f, 0.5f}, {-0.5f, 0.25f}, {-0.5f, -0.25f}};
    std::vector<Host::Vector2> uv(outline.size(), Host::Vector2(0.5f, 0.5f));
    // Eight corners fanned out from the first give six triangles, hence 18 indices.
    ASSERT_TRUE(sprite->SetMesh(outline, uv, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7}));
    // The rejected call must leave the octagon in place, since the checks below still expect it.
    EXPECT_FALSE(sprite->SetMesh(outline, uv, {0, 1, 8})) << "an index past the vertices";
    Host::VertexHelper tight = quad();
    effect->ModifyMesh(tight);
    ASSERT_EQ(tight.currentVertCount(), 8);
    EXPECT_EQ(tight.currentIndexCount(), 18);
    // Positions are sprite coordinates times the rectangle's size of 100 by 50. Vertex 0 at
    // (-0.25, -0.5) becomes (-25, -25). Vertex 2 has x = 0.7, which is held to the box edge at 0.5
    // and gives 50, not 70.
    const struct {
        int index;
        Host::Vector3 position;
    } expected[] = {{0, {-25, -25, 0}}, {2, {50, 0, 0}}, {4, {25, 25, 0}}, {7, {-50, -12.5f, 0}}};
    for (const auto& e : expected) {
        Host::UIVertex vertex;
        ASSERT_TRUE(tight.PopulateUIVertex(vertex, e.index));
        EXPECT_EQ(vertex.position, e.position) << e.index;
        EXPECT_EQ(vertex.uv0, Host::Vector4(0.5f, 0.5f, 0, 0));
    }
}

}  // namespace
