#include <gtest/gtest.h>

#include <cmath>

#include "host/testing/UiFixture.h"

namespace {

using namespace Host;

class ImageMeshTest : public Testing::UiFixture {
protected:
    Image* Square() {
        Image* image = MakeImage("Bar", canvas->transform(), {0, 0}, {10, 10});
        image->SetType(Image::Type::Filled);
        return image;
    }
    const UIMesh& Built(Image* image) {
        Step();
        return image->mesh();
    }
    // The area the mesh's triangles cover, in the image's own units.
    static float Area(const UIMesh& mesh) {
        float area = 0;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Vector3 a = mesh.vertices[static_cast<std::size_t>(mesh.indices[t])].position;
            const Vector3 b = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 1])].position;
            const Vector3 c = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 2])].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    // True when a triangle of the mesh holds the point.
    static bool Covers(const UIMesh& mesh, Vector2 p) {
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            Vector3 v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + static_cast<std::size_t>(k)])].position;
            auto side = [&](Vector3 a, Vector3 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
            const float s0 = side(v[0], v[1]), s1 = side(v[1], v[2]), s2 = side(v[2], v[0]);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    }
};

TEST_F(ImageMeshTest, AFilledImageCoversWhatItsFillAmountShows) {
    // The square spans -5..5 about its centre.
    struct Case {
        Image::FillMethod method;
        float fill;
        float area;
        Vector2 inside;
        Vector2 outside;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.25f, 25, {-4, 0}, {-2, 0}},
        {Image::FillMethod::Vertical, 0.5f, 50, {0, -1}, {0, 1}},
        // From straight down, clockwise: the bottom-left eighth first, then the left half.
        {Image::FillMethod::Radial360, 0.125f, 12.5f, {-1, -4}, {1, -4}},
        {Image::FillMethod::Radial360, 0.5f, 50, {-4, 4}, {1, 4}},
        {Image::FillMethod::Radial360, 0.75f, 75, {4, 4}, {4, -1}},
        {Image::FillMethod::Radial360, 1.0f, 100, {4, -1}, {6, 0}},
        // About the bottom edge's middle from the left: up to straight up.
        {Image::FillMethod::Radial180, 0.5f, 50, {-4, 4}, {4, 4}},
        // About the bottom-left corner from straight up: the upper-left half.
        {Image::FillMethod::Radial90, 0.5f, 50, {-4, 4}, {4, -4}},
        {Image::FillMethod::Radial360, 0.0f, 0, {6, 6}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " at " << c.fill);
        Image* image = Square();
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.fill);
        const UIMesh& mesh = Built(image);
        EXPECT_NEAR(Area(mesh), c.area, 0.01f);
        if (c.area > 0) {
            EXPECT_TRUE(Covers(mesh, c.inside));
        }
        EXPECT_FALSE(Covers(mesh, c.outside));
        // The uvs follow the positions across the sprite.
        for (const UIVertex& v : mesh.vertices) {
            EXPECT_NEAR(v.uv0.x, (v.position.x + 5) / 10, 1e-4f);
            EXPECT_NEAR(v.uv0.y, (v.position.y + 5) / 10, 1e-4f);
        }
        world().DestroyImmediate(image->gameObject());
    }
}

TEST_F(ImageMeshTest, ATiledImageRepeatsItsSpriteAndCutsTheLastTile) {
    auto texture = std::make_shared<Texture2D>(10, 10);
    Image* image = MakeImage("Tiles", canvas->transform(), {0, 0}, {25, 10});
    image->SetSprite(Sprite::Create(texture));
    image->SetType(Image::Type::Tiled);
    const UIMesh& mesh = Built(image);
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_NEAR(Area(mesh), 250, 0.01f);
    // The third tile is half a sprite wide, and shows half of it.
    EXPECT_NEAR(mesh.vertices[10].position.x - mesh.vertices[8].position.x, 5, 1e-4f);
    EXPECT_NEAR(mesh.vertices[10].uv0.x, 0.5f, 1e-4f);

    // Simple: one quad over the whole sprite again.
    image->SetType(Image::Type::Simple);
    EXPECT_EQ(Built(image).vertices.size(), 4u);
}

TEST_F(ImageMeshTest, ASlicedImageKeepsItsSpritesBordersUnstretched) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(30, 30));
    sprite->SetBorder({10, 5, 10, 5});
    Image* image = MakeImage("Panel", canvas->transform(), {0, 0}, {100, 50});
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    const UIMesh& mesh = Built(image);
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    EXPECT_NEAR(Area(mesh), 5000, 0.01f);
    // The bottom-left corner quad: 10 x 5 units over the sprite's 10 x 5 corner pixels.
    EXPECT_EQ(mesh.vertices[2].position, Vector3(-40, -20, 0));
    EXPECT_NEAR(mesh.vertices[2].uv0.x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[2].uv0.y, 1.0f / 6.0f, 1e-5f);

    // Smaller than its borders: they shrink alike and the middle goes.
    static_cast<RectTransform*>(image->transform())->SetSizeDelta({10, 50});
    EXPECT_EQ(Built(image).vertices.size(), 6u * 4u);
    EXPECT_NEAR(Area(image->mesh()), 500, 0.01f);

    // Without borders: one quad.
    sprite->SetBorder({});
    image->SetVerticesDirty();
    EXPECT_EQ(Built(image).vertices.size(), 4u);
}

}  // namespace
