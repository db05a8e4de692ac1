/*
 * Checks how a sprite file's optional outline mesh and border are read. Load writes a JSON sprite
 * over a shared 64 x 64 sheet, splices the given members into it and loads it back. Good data must
 * come through unchanged. Bad data must leave a usable sprite with default values and one warning
 * in the log that names the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/assets/Resources.h"
#include "host/render/Sprite.h"
#include "host/testing/ContentFixture.h"

namespace {

using namespace Host;

class SpriteMeshTest : public Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Each sprite file that Load writes refers to this sheet by its path.
        WriteContent("Resources/Art/Sheet.json",
                     R"({"asset": "Host.Texture2D", "fields": {"width": 64, "height": 64}})");
    }

    // A sprite file over the sheet with `mesh` (JSON members, or "") among its fields.
    std::shared_ptr<Sprite> Load(const std::string& name, const std::string& mesh) {
        // Use a new name for every call: a path that is already loaded returns the same asset, so
        // a rewritten file would not be seen.
        WriteContent("Resources/Art/" + name + ".json",
                     R"({"asset": "Host.Sprite", "fields": {"texture": {"asset": "Art/Sheet"},)"
                     R"( "rect": {"x": 0, "y": 0, "width": 64, "height": 64})" +
                         (mesh.empty() ? "" : ", " + mesh) + "}}");
        return Resources::Load<Sprite>("Art/" + name);
    }
};

// An octagon: 8 vertices fanned from the first into 6 triangles.
const char* kOctagon =
    R"("vertices": [[-0.2, -0.32], [0.2, -0.32], [0.32, -0.2], [0.32, 0.2], [0.2, 0.32], [-0.2, 0.32],)"
    R"( [-0.32, 0.2], [-0.32, -0.2]],)"
    R"( "uv": [[0.2, 0], [0.8, 0], [1, 0.2], [1, 0.8], [0.8, 1], [0.2, 1], [0, 0.8], [0, 0.2]],)"
    R"( "triangles": [0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7])";

TEST_F(SpriteMeshTest, AFileGivesItsOutlineMesh) {
    const auto sprite = Load("Cut", kOctagon);
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->vertices().size(), 8u);
    EXPECT_EQ(sprite->vertices()[2], Vector2(0.32f, -0.2f));
    EXPECT_EQ(sprite->uv()[4], Vector2(0.8f, 1));
    // Six triangles of three indices make 18, and the fan's last triangle is 0, 6, 7, so element
    // 17 is 7.
    EXPECT_EQ(sprite->triangles().size(), 18u);
    EXPECT_EQ(sprite->triangles()[17], 7);
    // A warning here would mean that part of a good mesh was refused, so its text is reported as
    // the failure.
    for (const auto& m : logs().Messages(LogType::Warning)) ADD_FAILURE() << m;

    const auto plain = Load("Plain", "");
    ASSERT_TRUE(plain);
    // Without a mesh in the file the sprite is a plain rectangle: 4 vertices and 2 triangles, 6
    // indices.
    EXPECT_EQ(plain->vertices().size(), 4u);
    EXPECT_EQ(plain->triangles().size(), 6u);
}

TEST_F(SpriteMeshTest, AMeshThatIsNotWholeIsLeftOutWithAWarning) {
    // Each row breaks one rule. PastEnd has vertices 0 to 2 and names 3, and Partial has four
    // indices, one more than a whole triangle.
    const struct {
        const char* name;
        const char* mesh;
        const char* fault;
    } rows[] = {
        {"Uneven", R"("vertices": [[0, 0], [1, 0], [1, 1]], "uv": [[0, 0], [1, 0]], "triangles": [0, 1, 2])",
         "its vertices and texture coordinates differ in number"},
        {"PastEnd", R"("vertices": [[0, 0], [1, 0], [1, 1]], "uv": [[0, 0], [1, 0], [1, 1]], "triangles": [0, 1, 3])",
         "a triangle index is past its vertices"},
        {"Partial",
         R"("vertices": [[0, 0], [1, 0], [1, 1]], "uv": [[0, 0], [1, 0], [1, 1]], "triangles": [0, 1, 2, 0])",
         "its triangle list is not a multiple of 3"},
        {"NoVertices", R"("triangles": [0, 1, 2])", "it has no vertices"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logs().Clear();
        const auto sprite = Load(row.name, row.mesh);
        ASSERT_TRUE(sprite);
        // The sprite still loads, with the rectangle in place of the whole faulty mesh: no part of
        // the file's mesh is kept.
        EXPECT_EQ(sprite->vertices().size(), 4u);
        EXPECT_EQ(sprite->uv().size(), 4u);
        EXPECT_EQ(sprite->triangles().size(), 6u);
        EXPECT_EQ(logs().Count(std::string("its file's mesh is left out (") + row.fault + ")", LogType::Warning), 1);
    }
}

}  // namespace

namespace {

TEST_F(SpriteMeshTest, AFileGivesItsBorderAndAMalformedOneIsLeftOutWithAWarning) {
    const auto framed = Load("Framed", R"("border": [4, 3, 2, 1])");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->border(), Vector4(4, 3, 2, 1));
    EXPECT_EQ(logs().Count("", LogType::Warning), 0);

    const auto odd = Load("Odd", R"("border": [4, 3])");
    ASSERT_TRUE(odd);
    // Two numbers are not used as half a border: all four edges become zero.
    EXPECT_EQ(odd->border(), Vector4());
    EXPECT_EQ(logs().Count("its border is not four numbers", LogType::Warning), 1);
    // Negative edges count as none.
    EXPECT_EQ(Load("Negative", R"("border": [-4, 3, 0, 1])")->border(), Vector4(0, 3, 0, 1));
}

}  // namespace
