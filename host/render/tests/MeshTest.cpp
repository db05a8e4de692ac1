/*
 * Tests meshes from three sources: built-in primitives, glTF bytes handed straight to GltfReader,
 * and JSON assets loaded through Resources. FacingOutward checks the winding of both the
 * primitives and a read triangle. SkinnedTriangle gives a valid skinned source, which one test
 * reads as it stands and another damages before reading. The accepted sources are read as text and
 * as binary, against the same expectations. The asset tests write their content before loading it
 * and judge a bad file by the errors logged.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/assets/Resources.h"
#include "host/object/GameObject.h"
#include "host/render/GltfReader.h"
#include "host/render/Mesh.h"
#include "host/render/Renderer.h"
#include "host/render/tests/TestGltf.h"
#include "host/testing/ContentFixture.h"

namespace {

using namespace Host;
using Testing::TestGltf;

// Every triangle's (b - a) x (c - a) along `outward(centroid)`: the engine's front faces.
template <typename Outward>
int FacingOutward(const Mesh& mesh, Outward outward) {
    // Counts the triangles that face the wrong way, so 0 is a pass.
    int wrong = 0;
    const auto& v = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& i = mesh.GetIndices(s);
        // Adding 2 to t, and not taking it from the unsigned size, keeps an empty list from
        // wrapping round. One or two leftover indices are skipped.
        for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
            const Vector3 a = v[i[t]], b = v[i[t + 1]], c = v[i[t + 2]];
            // A triangle without area has a zero cross product, and so counts as wrong too.
            if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward((a + b + c) / 3.0f)) <= 0.0f) ++wrong;
        }
    }
    return wrong;
}

TEST(MeshTest, PrimitivesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        // A lower bound, so a shape may be tessellated more finely. A cube needs 6 faces of 2
        // triangles, 12 in all.
        std::size_t minTriangles;
    };
    for (const Case& c : {Case{PrimitiveType::Cube, {1, 1, 1}, 12}, Case{PrimitiveType::Sphere, {1, 1, 1}, 200},
                          Case{PrimitiveType::Plane, {10, 0, 10}, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto mesh = Mesh::Create(c.type);
        EXPECT_NEAR(mesh->bounds().size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(mesh->bounds().size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(mesh->bounds().size().z, c.size.z, 1e-4f);
        EXPECT_GE(mesh->indexCount() / 3, c.minTriangles);
        // Normals and texture coordinates run parallel to the vertices, one each.
        EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
        EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
        const bool flat = c.type == PrimitiveType::Plane;
        // Around the origin a triangle's centroid itself points outwards. The plane has no height,
        // so its centroids would lie at right angles to its normal and give a dot product of 0; up
        // is used there.
        EXPECT_EQ(FacingOutward(*mesh, [&](Vector3 p) { return flat ? Vector3::up() : p; }), 0);
    }
}

TEST(MeshTest, AGltfTriangleComesIntoTheEnginesAxesFromTextAndBinary) {
    TestGltf source = TestGltf::Triangle();
    // Moves the node, to show that an unskinned mesh takes the move in. The first vertex goes from
    // z 0 to 2, and the mirror makes it -2.
    source.offset = {0, 0, 2};
    for (const std::string& bytes : {source.Text(), source.Binary()}) {
        GltfMesh mesh;
        std::string error;
        ASSERT_TRUE(GltfReader::Read(bytes, mesh, error)) << error;
        // Stops the test here on a wrong count, as the lines below index into these lists.
        ASSERT_EQ(mesh.positions.size(), 3u);
        ASSERT_EQ(mesh.subMeshes.size(), 1u);
        // z mirrored (the node's move with it), v counted from the bottom.
        EXPECT_EQ(mesh.positions[0], Vector3(-1, -1, -2));
        // A normal is mirrored but not moved, so the offset of 2 doesn't show in it.
        EXPECT_EQ(mesh.normals[0], Vector3(0, 0, -1));
        EXPECT_EQ(mesh.uv[2], Vector2(0.5f, 1.0f));
        // glTF's front (seen from +z) is the engine's front seen from -z after the mirror.
        Mesh m;
        m.SetVertices(mesh.positions);
        m.SetIndices(mesh.subMeshes[0]);
        EXPECT_EQ(FacingOutward(m, [](Vector3) { return Vector3(0, 0, -1); }), 0);
    }
}

// The triangle bound to two joints: the first vertex shared 3:1, the others on one joint each;
// the second joint's bind pose moves by (1, 2, 3).
TestGltf SkinnedTriangle() {
    TestGltf g = TestGltf::Triangle();
    // The same offset as in the unskinned test, here to show that a skinned read leaves it out.
    g.offset = {0, 0, 2};
    // One row per vertex, four joint slots in each. Slots with weight 0 have no effect and simply
    // name joint 0.
    g.joints = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    // The first row adds up to 4 on purpose: the reader has to scale weights to a sum of 1.
    g.weights = {{3, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> moved = identity;
    // The matrix is stored column by column, so its translation sits in elements 12 to 14.
    moved[12] = 1, moved[13] = 2, moved[14] = 3;
    // Poses and names share the joints' order: index 1 is the moved pose and "Knee".
    g.inverseBinds = {identity, moved};
    g.jointNames = {"Hip", "Knee"};
    return g;
}

TEST(MeshTest, ASkinnedGltfKeepsItsOwnSpaceWithItsBonesWeightsBindPosesAndNames) {
    const TestGltf source = SkinnedTriangle();
    for (const std::string& bytes : {source.Text(), source.Binary()}) {
        GltfMesh mesh;
        std::string error;
        ASSERT_TRUE(GltfReader::Read(bytes, mesh, error)) << error;
        // The node's move is the bones' to give: not applied.
        EXPECT_EQ(mesh.positions[0], Vector3(-1, -1, 0));
        ASSERT_EQ(mesh.boneWeights.size(), 3u);
        EXPECT_EQ(mesh.boneWeights[0].boneIndex, (std::array<int, 4>{0, 1, 0, 0}));
        // 3 / (3 + 1) = 0.75, and the other joint gets 1 / 4.
        EXPECT_FLOAT_EQ(mesh.boneWeights[0].weight[0], 0.75f);
        EXPECT_FLOAT_EQ(mesh.boneWeights[0].weight[1], 0.25f);
        EXPECT_EQ(mesh.boneWeights[1].boneIndex[0], 1);
        EXPECT_EQ(mesh.boneNames, (std::vector<std::string>{"Hip", "Knee"}));
        ASSERT_EQ(mesh.bindposes.size(), 2u);
        // Mirrored in z like the vertices.
        EXPECT_FLOAT_EQ(mesh.bindposes[1][12], 1);
        EXPECT_FLOAT_EQ(mesh.bindposes[1][13], 2);
        // Mirroring a matrix negates its z row and its z column. The translation's z lies in one
        // of them and changes sign, from 3 to -3.
        EXPECT_FLOAT_EQ(mesh.bindposes[1][14], -3);
        // This element lies in both the z row and the z column, so it is negated twice and stays
        // 1.
        EXPECT_FLOAT_EQ(mesh.bindposes[1][10], 1);
        // A mesh read from it keeps them.
        Mesh m;
        // The name ends in .glb on the text pass too, so the format has to be told from the bytes
        // and not from the extension.
        ASSERT_TRUE(m.ReadGltf(bytes, "Skinned.glb"));
        EXPECT_EQ(m.boneWeights().size(), 3u);
        EXPECT_EQ(m.bindposes().size(), 2u);
        EXPECT_EQ(m.boneNames().size(), 2u);
    }
}

TEST(MeshTest, MalformedGltfIsRefusedWithItsReason) {
    const TestGltf good = TestGltf::Triangle();
    TestGltf pastVertices = good;
    // Three vertices allow indices 0 to 2.
    pastVertices.indices = {0, 1, 7};
    TestGltf notTriangles = good;
    notTriangles.indices = {0, 1};
    std::string outsideBuffer = good.Text();
    // The 15 characters replaced are exactly the searched text. The view now claims 960 bytes
    // where it had 36. Were the text not found, replace would throw and the test would fail.
    outsideBuffer.replace(outsideBuffer.find("\"byteLength\":36"), 15, "\"byteLength\":960");
    std::string externalBuffer = good.Text();
    // Swaps the whole embedded data URI, up to its closing quote, for a relative path.
    externalBuffer.replace(externalBuffer.find("data:"),
                           externalBuffer.find('"', externalBuffer.find("data:")) - externalBuffer.find("data:"),
                           "../../secret.bin");
    TestGltf jointPast = SkinnedTriangle();
    // The skin has joints 0 and 1 only.
    jointPast.joints[1] = {5, 0, 0, 0};
    TestGltf negativeWeight = SkinnedTriangle();
    // The weights still add up to 1, so a check of the sum alone would let them through.
    negativeWeight.weights[2] = {-1, 2, 0, 0};
    TestGltf jointsAlone = SkinnedTriangle();
    jointsAlone.weights.clear();
    TestGltf tooManyJoints = SkinnedTriangle();
    // Without bind poses, their number can't be the cause of the refusal; only the count of joints
    // is left.
    tooManyJoints.inverseBinds.clear();
    tooManyJoints.jointNames.assign(GltfReader::kMaxBones + 1, "Bone");
    TestGltf posesForAnotherCount = SkinnedTriangle();
    // Leaves one pose for two joints.
    posesForAnotherCount.inverseBinds.pop_back();
    std::string cutBinary = good.Binary();
    // A binary glTF header states the length of the whole file, which no longer matches after the
    // cut.
    cutBinary.resize(cutBinary.size() - 20);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The lone binary header is built with an explicit length of 8, because a plain C string would
    // end at its first zero byte, after five.
    const Case cases[] = {
        {"not JSON", "{\"asset\": ", ""},
        {"no triangles", R"({"asset": {"version": "2.0"}})", "no triangles"},
        {"an index past the vertices", pastVertices.Text(), "past its primitive's vertices"},
        {"indices that are not triangles", notTriangles.Text(), "multiple of 3"},
        {"a view past its buffer", outsideBuffer, ""},
        {"a buffer in another file", externalBuffer, ""},
        {"a binary file cut short", cutBinary, ""},
        {"a binary header alone", std::string("glTF\x02\0\0\0", 8), "cut short"},
        {"nesting too deep", std::string(100, '[') + std::string(100, ']'), "nests deeper"},
        {"too many bytes", std::string(GltfReader::kMaxBytes + 1, ' '), "more than"},
        {"a joint past its skin's", jointPast.Text(), "past its skin's joints"},
        {"a negative bone weight", negativeWeight.Text(), "negative bone weight"},
        {"joints without weights", jointsAlone.Text(), "joints without weights"},
        {"too many joints", tooManyJoints.Text(), "joints (1..256 are read)"},
        {"bind poses for another count", posesForAnotherCount.Text(), "another count of joints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GltfMesh mesh;
        std::string error;
        EXPECT_FALSE(GltfReader::Read(c.bytes, mesh, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused read must not leave positions behind from the part it got through.
        EXPECT_TRUE(mesh.positions.empty());
    }
}

class MeshAssetTest : public Testing::ContentFixture {};

TEST_F(MeshAssetTest, MeshFilesLoadByPathAndABadOneLeavesAStandInWithOneError) {
    WriteContent("Resources/Meshes/Tri.gltf", TestGltf::Triangle().Text());
    // The JSON is the asset. Its "file" is relative to Resources and has an extension, while the
    // path given to Load has none.
    WriteContent("Resources/Meshes/Tri.json", R"({"asset": "Host.Mesh", "fields": {"file": "Meshes/Tri.gltf"}})");
    WriteContent("Resources/Meshes/Box.json", R"({"asset": "Host.Mesh", "fields": {"primitive": "Cube"}})");
    // Valid JSON, but "meshes" is a number where glTF has an array.
    WriteContent("Resources/Meshes/Broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": 7}");
    WriteContent("Resources/Meshes/Broken.json", R"({"asset": "Host.Mesh", "fields": {"file": "Meshes/Broken.gltf"}})");
    WriteContent("Resources/Meshes/Gone.json", R"({"asset": "Host.Mesh", "fields": {"file": "Meshes/Gone.glb"}})");
    WriteContent("Resources/Meshes/Out.json", R"({"asset": "Host.Mesh", "fields": {"file": "../Out.glb"}})");

    auto tri = Resources::Load<Mesh>("Meshes/Tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_FALSE(tri->isStandIn());
    EXPECT_EQ(tri->vertices().size(), 3u);
    auto box = Resources::Load<Mesh>("Meshes/Box");
    ASSERT_NE(box, nullptr);
    // 12 triangles of 3 indices.
    EXPECT_EQ(box->indexCount(), 36u);
    // Checked before the bad files are loaded, so it speaks for the two good ones alone.
    EXPECT_EQ(logs().Count("", LogType::Error), 0);

    struct Case {
        const char* path;
        // Text the error must contain: the path of the mesh file, not of the asset that refers to
        // it.
        const char* named;
    };
    for (const Case& c :
         {Case{"Meshes/Broken", "Resources/Meshes/Broken.gltf"}, Case{"Meshes/Gone", "Resources/Meshes/Gone.glb"},
          Case{"Meshes/Out", "Resources/../Out.glb"}}) {
        SCOPED_TRACE(c.path);
        // Drops the previous case's error, so that the counts below belong to this load.
        logs().Clear();
        auto mesh = Resources::Load<Mesh>(c.path);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->isStandIn());
        EXPECT_EQ(mesh->indexCount(), 36u);
        EXPECT_EQ(logs().Count("", LogType::Error), 1);
        // Together with the total of 1 above, this means that the one error names the file.
        EXPECT_EQ(logs().Count(c.named, LogType::Error), 1);
    }
}

TEST_F(MeshAssetTest, AMeshRenderersBoundsAreItsFiltersMesh) {
    GameObject* go = Create("Ground");
    go->transform()->SetPosition({0, -1, 0});
    auto* renderer = go->AddComponent<MeshRenderer>();
    // With no filter yet, the renderer reports a size of one unit on each axis.
    EXPECT_EQ(renderer->bounds().size(), Vector3::one());
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Create(PrimitiveType::Plane));
    EXPECT_EQ(renderer->bounds().size(), Vector3(10, 0, 10));
    // The plane's bounds follow the object's position, so they are in world space.
    EXPECT_EQ(renderer->bounds().center, Vector3(0, -1, 0));
}

}  // namespace
