/*
 * Reads the triangles of a glTF file, text or binary, from memory into one GltfMesh with a submesh
 * for each primitive. Read checks size and JSON depth, lets tinygltf parse with file access and
 * image decoding switched off, then has a Builder walk the node tree. The Builder places each mesh
 * by its node's matrix, or by its skin's bones, mirrors z and checks each index, count and range
 * before using it. The first failure ends the walk with a reason in error.
 */
#include "host/render/GltfReader.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

// The reader's implementation is built here, and only here: images are left to the materials and
// files outside the bytes are never opened.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace Host {

namespace {

// Deeper JSON is refused before it is parsed (the parser recurses).
constexpr int kMaxJsonDepth = 64;
// Deeper node trees are refused (a cycle among the nodes included), and so are more placements of
// nodes than this (a node shared by many parents is placed once for each).
constexpr int kMaxNodeDepth = 64;
constexpr int kMaxNodeVisits = 4096;

// Counts open braces and brackets without parsing. Those inside strings do not count, so quotes
// and backslash escapes are followed: in "a\"[" the escaped quote does not end the string and the
// bracket is ignored.
bool JsonTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // 64 open levels pass; the 65th is refused.
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// Reads four bytes, lowest first, whatever the host's byte order: 14 00 00 00 in hex gives 20. The
// caller must know that at + 4 lies within b.
std::uint32_t Le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

bool IsBinary(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
}

// The JSON text of the file: all of a .gltf, the first chunk of a .glb.
bool JsonPart(std::string_view bytes, std::string_view& json, std::string& error) {
    if (!IsBinary(bytes)) {
        json = bytes;
        return true;
    }
    // 12 bytes of file header and 8 of chunk header stand before the JSON. This test must come
    // first: the reads below and the subtraction from size() rely on it.
    if (bytes.size() < 20) {
        error = "the binary header is cut short";
        return false;
    }
    const std::uint32_t length = Le32(bytes, 12);
    if (Le32(bytes, 16) != 0x4E4F534Au || length > bytes.size() - 20) {
        error = "the binary file's first chunk is not its JSON";
        return false;
    }
    json = bytes.substr(20, length);
    return true;
}

// Column-major 4x4, as glTF gives node matrices.
using Matrix = std::array<double, 16>;
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The product applies b first, then a. The element at a row and column is at col * 4 + row, so 12,
// 13 and 14 hold the translation.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[static_cast<std::size_t>(k * 4 + row)] * b[static_cast<std::size_t>(col * 4 + k)];
            r[static_cast<std::size_t>(col * 4 + row)] = s;
        }
    return r;
}

Matrix LocalMatrix(const tinygltf::Node& node) {
    // A full matrix wins over separate translation, rotation and scale; each of those that is
    // absent stays the identity.
    if (node.matrix.size() == 16) {
        Matrix m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    Matrix t = kIdentity, r = kIdentity, s = kIdentity;
    if (node.translation.size() == 3) {
        t[12] = node.translation[0];
        t[13] = node.translation[1];
        t[14] = node.translation[2];
    }
    if (node.rotation.size() == 4) {
        const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        // Written a column at a time from a quaternion taken to be of unit length. A quarter turn
        // about z has z = w = 0.707, so the first column comes out as (0, 1, 0).
        r = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             0,
             0,
             0,
             1};
    }
    if (node.scale.size() == 3) {
        s[0] = node.scale[0];
        s[5] = node.scale[1];
        s[10] = node.scale[2];
    }
    // Scale acts first, then rotation, then translation, as glTF orders them.
    return Multiply(t, Multiply(r, s));
}

// Gathers the mesh over one walk of the file. Positions, normals and uvs grow together, one entry
// a vertex, and bone weights too once a skin is read. A method that returns false has set the
// error, and what is in out_ by then is only part of a mesh.
class Builder {
public:
    Builder(const tinygltf::Model& model, GltfMesh& out, std::string& error)
        : model_(model), out_(out), error_(error) {}

    // Places a node's mesh and then its children, depth first. Roots come in at depth 0 with the
    // identity as parent.
    bool Node(int index, const Matrix& parent, int depth) {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size())
            return Fail("a node index is out of range");
        if (depth > kMaxNodeDepth)
            return Fail("the node tree is deeper than " + std::to_string(kMaxNodeDepth) + " (or a cycle)");
        // Counted over the whole walk, because the depth limit alone does not bound the work: if
        // each node names the next one twice, 20 levels down there are already about a million
        // placements.
        if (++visits_ > kMaxNodeVisits) return Fail("more than " + std::to_string(kMaxNodeVisits) + " node placements");
        const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
        const Matrix world = Multiply(parent, LocalMatrix(node));
        if (node.mesh >= 0 && !MeshAt(node.mesh, world, node.skin)) return false;
        for (int child : node.children)
            if (!Node(child, world, depth + 1)) return false;
        return true;
    }

    // A skinned mesh keeps its own space: its bones place it.
    bool MeshAt(int index, const Matrix& world, int skin = -1) {
        if (static_cast<std::size_t>(index) >= model_.meshes.size()) return Fail("a mesh index is out of range");
        // The skin has to be read before the primitives, since Weights checks joint numbers
        // against its bind poses.
        if (skin >= 0 && !Skin(skin)) return false;
        for (const tinygltf::Primitive& p : model_.meshes[static_cast<std::size_t>(index)].primitives)
            if (!Primitive(p, skin >= 0 ? kIdentity : world, skin >= 0)) return false;
        return true;
    }

    // Missing normals or uvs of some primitive drop them for the whole mesh.
    void Finish() {
        // One primitive without normals drops them all, while uvs go only when no primitive has
        // them; otherwise the vertices without uvs keep (0, 0).
        if (!allNormals_) out_.normals.clear();
        if (!anyUv_) out_.uv.clear();
    }

    // The file's one skin: its joints' names and bind poses (identity when it gives none).
    bool Skin(int index) {
        if (static_cast<std::size_t>(index) >= model_.skins.size()) return Fail("a skin index is out of range");
        // Several nodes may use the same skin; it is read once and later uses change nothing.
        if (skin_ >= 0) return skin_ == index || Fail("it has more than one skin, which is not read");
        const tinygltf::Skin& skin = model_.skins[static_cast<std::size_t>(index)];
        if (skin.joints.empty() || skin.joints.size() > GltfReader::kMaxBones)
            return Fail("skin " + std::to_string(index) + " has " + std::to_string(skin.joints.size()) +
                        " joints (1.." + std::to_string(GltfReader::kMaxBones) + " are read)");
        // The order of the joints is the bone order: names, bind poses and the vertices' joint
        // numbers all count by it.
        for (int joint : skin.joints) {
            if (joint < 0 || static_cast<std::size_t>(joint) >= model_.nodes.size())
                return Fail("a joint of skin " + std::to_string(index) + " is not a node");
            out_.boneNames.push_back(model_.nodes[static_cast<std::size_t>(joint)].name);
        }
        BindPose identity{};
        // Steps of 5 hit the diagonal: 0, 5, 10 and 15.
        for (std::size_t k = 0; k < 16; k += 5) identity[k] = 1;
        out_.bindposes.assign(skin.joints.size(), identity);
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> m;
            if (!Floats(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, 16, m, GltfReader::kMaxBones)) return false;
            // The count must match exactly, because the loop below reads 16 floats for each joint.
            if (m.size() != skin.joints.size() * 16)
                return Fail("skin " + std::to_string(index) + " has bind poses for another count of joints");
            for (std::size_t j = 0; j < skin.joints.size(); ++j)
                for (std::size_t k = 0; k < 16; ++k) {
                    // Mirrored in z on both sides: the terms of exactly one z row or column turn.
                    const bool flip = (k / 4 == 2) != (k % 4 == 2);
                    // k / 4 is the column and k % 4 the row. Element 14, the z of the translation,
                    // changes sign; element 10, in both the z row and the z column, keeps it.
                    out_.bindposes[j][k] = flip ? -m[j * 16 + k] : m[j * 16 + k];
                }
        }
        // Set only once the skin is fully read; from here on Weights adds an entry for each
        // vertex.
        skin_ = index;
        // Vertices read before the skin follow no bone.
        out_.boneWeights.resize(out_.positions.size());
        return true;
    }

private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    // `components` floats per element of the accessor (floats, or normalised unsigned bytes and
    // shorts), bounds checked against its view and buffer.
    bool Floats(int index, int type, int components, std::vector<float>& out, std::size_t maxCount) {
        const tinygltf::Accessor* a = Accessor(index, type, maxCount);
        if (!a) return false;
        int size = 0;
        switch (a->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: size = 4; break;
            // Integers are taken only when normalised; a size of 0 marks a type that is refused
            // below.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = a->normalized ? 2 : 0; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = a->normalized ? 1 : 0; break;
            default: break;
        }
        if (size == 0) return Fail("accessor " + std::to_string(index) + " has a component type that is not read");
        const unsigned char* base = nullptr;
        std::size_t stride = 0;
        if (!Span(*a, static_cast<std::size_t>(size * components), base, stride)) return false;
        // Accessor has capped the count and Span has checked the range, so a forged count cannot
        // ask for a huge allocation here.
        out.resize(a->count * static_cast<std::size_t>(components));
        for (std::size_t i = 0; i < a->count; ++i)
            for (int c = 0; c < components; ++c) {
                const unsigned char* p = base + i * stride + static_cast<std::size_t>(c * size);
                float v;
                if (size == 4) {
                    // Copied rather than cast, because an element may start at an address not
                    // aligned for a float.
                    std::memcpy(&v, p, 4);
                    // Infinities and NaN are stopped here, before they can spread into positions,
                    // normals or bind poses.
                    if (!std::isfinite(v))
                        return Fail("accessor " + std::to_string(index) + " holds a value that is not finite");
                } else if (size == 2) {
                    std::uint16_t u;
                    std::memcpy(&u, p, 2);
                    // The largest stored value maps to 1: 65535 here, 255 for bytes.
                    v = static_cast<float>(u) / 65535.0f;
                } else {
                    v = static_cast<float>(*p) / 255.0f;
                }
                out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
            }
        return true;
    }

    // Four joint numbers a vertex (unsigned bytes or shorts).
    bool Joints(int index, std::vector<std::uint16_t>& out, std::size_t maxCount) {
        const tinygltf::Accessor* a = Accessor(index, TINYGLTF_TYPE_VEC4, maxCount);
        if (!a) return false;
        const int size = a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT  ? 2
                         : a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 1
                                                                                     : 0;
        if (size == 0 || a->normalized)
            return Fail("the joints of accessor " + std::to_string(index) + " are not unsigned bytes or shorts");
        const unsigned char* base = nullptr;
        std::size_t stride = 0;
        if (!Span(*a, static_cast<std::size_t>(size * 4), base, stride)) return false;
        out.resize(a->count * 4);
        for (std::size_t i = 0; i < a->count; ++i)
            for (std::size_t c = 0; c < 4; ++c) {
                std::uint16_t v = 0;
                // A one-byte joint fills only the low byte of the zeroed v, which relies on a
                // little-endian host.
                std::memcpy(&v, base + i * stride + c * static_cast<std::size_t>(size), static_cast<std::size_t>(size));
                out[i * 4 + c] = v;
            }
        return true;
    }

    // The primitive's bone weights after its `count` vertices, normalised; none without a skin.
    bool Weights(const tinygltf::Primitive& p, bool skinned, std::size_t count, std::size_t room) {
        // Until a skin is read no weights are kept; Skin fills in empty ones for the vertices
        // before it.
        if (skin_ < 0) return true;
        auto joints = p.attributes.find("JOINTS_0");
        auto weights = p.attributes.find("WEIGHTS_0");
        if (!skinned || (joints == p.attributes.end() && weights == p.attributes.end())) {
            // Empty entries keep the weights in step with the positions, which Primitive appends
            // after this call.
            out_.boneWeights.resize(out_.boneWeights.size() + count);
            return true;
        }
        if (joints == p.attributes.end() || weights == p.attributes.end())
            return Fail("a skinned primitive has joints without weights or weights without joints");
        std::vector<std::uint16_t> j;
        std::vector<float> w;
        if (!Joints(joints->second, j, room) || !Floats(weights->second, TINYGLTF_TYPE_VEC4, 4, w, room)) return false;
        // Both are indexed by the primitive's vertex number below, so a shorter list would be read
        // past its end.
        if (j.size() != count * 4 || w.size() != count * 4)
            return Fail("a primitive's joints or weights and positions differ in count");
        const std::size_t bones = out_.bindposes.size();
        for (std::size_t v = 0; v < count; ++v) {
            BoneWeight b;
            float total = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                const float weight = w[v * 4 + k];
                if (weight < 0) return Fail("a primitive has a negative bone weight");
                if (weight > 0 && j[v * 4 + k] >= bones) return Fail("a joint number is past its skin's joints");
                // A slot of weight 0 may hold any joint number in the file; it is stored as bone
                // 0, so each stored index is valid.
                b.boneIndex[k] = weight > 0 ? j[v * 4 + k] : 0;
                b.weight[k] = weight;
                total += weight;
            }
            // Weights of 0.5 and 0.25 become 0.667 and 0.333. A vertex whose weights are all 0
            // stays that way, as dividing would give NaN.
            if (total > 0)
                for (float& x : b.weight) x /= total;
            out_.boneWeights.push_back(b);
        }
        return true;
    }

    // Widens the indices to 32 bits. They are still relative to their own primitive, and Primitive
    // checks them against its vertex count.
    bool Indices(int index, std::vector<std::uint32_t>& out) {
        const tinygltf::Accessor* a = Accessor(index, TINYGLTF_TYPE_SCALAR, GltfReader::kMaxIndices);
        if (!a) return false;
        int size = 0;
        switch (a->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
            default: return Fail("the indices of accessor " + std::to_string(index) + " are not unsigned integers");
        }
        const unsigned char* base = nullptr;
        std::size_t stride = 0;
        if (!Span(*a, static_cast<std::size_t>(size), base, stride)) return false;
        out.resize(a->count);
        for (std::size_t i = 0; i < a->count; ++i) {
            std::uint32_t v = 0;
            std::memcpy(&v, base + i * stride, static_cast<std::size_t>(size));  // little-endian hosts
            out[i] = v;
        }
        return true;
    }

    // Common checks for each accessor before its data is touched. On null the error is already
    // set; otherwise the pointer is into the model and lives as long as it does.
    const tinygltf::Accessor* Accessor(int index, int type, std::size_t maxCount) {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size()) {
            Fail("an accessor index is out of range");
            return nullptr;
        }
        const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(index)];
        if (a.type != type) {
            Fail("accessor " + std::to_string(index) + " has the wrong element type");
            return nullptr;
        }
        if (a.sparse.isSparse) {
            Fail("accessor " + std::to_string(index) + " is sparse, which is not read");
            return nullptr;
        }
        // An empty accessor is refused too, so Span can take 1 from the count without wrapping
        // round.
        if (a.count == 0 || a.count > maxCount) {
            Fail("accessor " + std::to_string(index) + " has " + std::to_string(a.count) + " elements (1.." +
                 std::to_string(maxCount) + " are read)");
            return nullptr;
        }
        return &a;
    }

    // Where the accessor's elements start and how far apart they are, once all of them are known
    // to lie inside its view and the view inside its buffer.
    bool Span(const tinygltf::Accessor& a, std::size_t elementSize, const unsigned char*& base, std::size_t& stride) {
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model_.bufferViews.size())
            return Fail("an accessor has no buffer view");
        const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
            return Fail("a buffer view has no buffer");
        const std::vector<unsigned char>& data = model_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // A stride of 0 means the elements are packed without gaps.
        stride = view.byteStride ? view.byteStride : elementSize;
        if (stride < elementSize || stride > 252) return Fail("a buffer view's stride does not fit its elements");
        // Every term is below 2^32 (the file is at most 32 MiB, counts are capped): no overflow.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            return Fail("a buffer view lies outside its buffer");
        // The last element needs its own size, not a whole stride: 3 elements of 12 bytes at
        // stride 16 end at 2 * 16 + 12 = 44.
        const std::size_t last = a.byteOffset + (a.count - 1) * stride + elementSize;
        if (a.byteOffset > view.byteLength || last > view.byteLength)
            return Fail("an accessor lies outside its buffer view");
        base = data.data() + view.byteOffset + a.byteOffset;
        return true;
    }

    // Appends one primitive to the mesh as a submesh. An absent mode (-1) counts as triangles;
    // strips and fans are passed over like points and lines. Everything is read and checked into
    // local lists before positions, normals and uvs are appended.
    bool Primitive(const tinygltf::Primitive& p, const Matrix& world, bool skinned) {
        // Points and lines are not drawn as meshes.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) return true;
        auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) return Fail("a primitive has no positions");
        if (out_.subMeshes.size() >= static_cast<std::size_t>(GltfReader::kMaxSubMeshes))
            return Fail("more than " + std::to_string(GltfReader::kMaxSubMeshes) + " primitives");
        // What is left of the vertex limit for the whole mesh. Each primitive is held to it, so
        // the subtraction does not go below zero.
        const std::size_t room = GltfReader::kMaxVertices - out_.positions.size();
        std::vector<float> xyz, nxyz, st;
        if (!Floats(position->second, TINYGLTF_TYPE_VEC3, 3, xyz, room)) return false;
        const std::size_t count = xyz.size() / 3;
        auto normal = p.attributes.find("NORMAL");
        if (normal != p.attributes.end()) {
            if (!Floats(normal->second, TINYGLTF_TYPE_VEC3, 3, nxyz, room)) return false;
            if (nxyz.size() != xyz.size()) return Fail("a primitive's normals and positions differ in count");
        } else {
            allNormals_ = false;
        }
        auto uv = p.attributes.find("TEXCOORD_0");
        if (uv != p.attributes.end()) {
            if (!Floats(uv->second, TINYGLTF_TYPE_VEC2, 2, st, room)) return false;
            if (st.size() / 2 != count) return Fail("a primitive's uvs and positions differ in count");
            anyUv_ = true;
        }
        if (!Weights(p, skinned, count, room)) return false;
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            if (!Indices(p.indices, indices)) return false;
        } else {
            if (count > GltfReader::kMaxIndices) return Fail("too many vertices without indices");
            indices.resize(count);
            // Without indices the vertices are taken in order, three to a triangle.
            for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        if (indices.size() % 3 != 0) return Fail("a primitive's index count is not a multiple of 3");
        // The limit is on the whole mesh, so the submeshes already read are added in.
        std::size_t total = indices.size();
        for (const auto& s : out_.subMeshes) total += s.size();
        if (total > GltfReader::kMaxIndices)
            return Fail("more than " + std::to_string(GltfReader::kMaxIndices) + " indices");

        const auto first = static_cast<std::uint32_t>(out_.positions.size());
        for (std::uint32_t& i : indices) {
            // Checked before the shift, so a primitive cannot reach another one's vertices. With
            // 24 vertices already in the mesh, index 2 becomes 26.
            if (i >= count) return Fail("an index points past its primitive's vertices");
            i += first;
        }
        // glTF is right-handed: z is mirrored, and with it the order of each triangle's corners.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
        auto at = [&](std::size_t k) { return world[k]; };
        for (std::size_t v = 0; v < count; ++v) {
            const double x = xyz[v * 3], y = xyz[v * 3 + 1], z = xyz[v * 3 + 2];
            const double wx = at(0) * x + at(4) * y + at(8) * z + at(12);
            const double wy = at(1) * x + at(5) * y + at(9) * z + at(13);
            const double wz = at(2) * x + at(6) * y + at(10) * z + at(14);
            out_.positions.emplace_back(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(-wz));
            if (!nxyz.empty()) {
                const double a = nxyz[v * 3], b = nxyz[v * 3 + 1], c = nxyz[v * 3 + 2];
                Vector3 n(static_cast<float>(at(0) * a + at(4) * b + at(8) * c),
                          static_cast<float>(at(1) * a + at(5) * b + at(9) * c),
                          static_cast<float>(-(at(2) * a + at(6) * b + at(10) * c)));
                out_.normals.push_back(n.Normalized());
            } else {
                // A placeholder that keeps normals in step with positions; allNormals_ is false by
                // now, so Finish drops the list.
                out_.normals.emplace_back();
            }
            // glTF counts v from the top of the image.
            out_.uv.push_back(st.empty() ? Vector2() : Vector2(st[v * 2], 1.0f - st[v * 2 + 1]));
        }
        out_.subMeshes.push_back(std::move(indices));
        return true;
    }

    const tinygltf::Model& model_;
    GltfMesh& out_;
    std::string& error_;
    // Node placements so far, over all roots of the scene.
    int visits_ = 0;
    // The index of the skin that was read, or -1 before there is one.
    int skin_ = -1;
    bool allNormals_ = true;
    bool anyUv_ = false;
};

// The file callbacks below give tinygltf no way to the disk: a buffer that names an outside file
// fails the load with this reason.
bool NoFile(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
    if (err) *err += "buffers outside the file are not read";
    return false;
}
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Reports success without decoding, so a file with images still loads for its geometry.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

}  // namespace

// Returns true with the mesh in out, or false with a reason in error. What out held before is lost
// either way.
bool GltfReader::Read(std::string_view bytes, GltfMesh& out, std::string& error) {
    out = {};
    // Checked first, which also keeps the casts of the size to unsigned int below from cutting it
    // short.
    if (bytes.size() > kMaxBytes) {
        error = "the file has " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(kMaxBytes);
        return false;
    }
    std::string_view json;
    if (!JsonPart(bytes, json, error)) return false;
    // Has to come before the load, which parses this same text.
    if (JsonTooDeep(json)) {
        error = "its JSON nests deeper than " + std::to_string(kMaxJsonDepth);
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFileExists, &SamePath, &NoFile, &NoWrite, nullptr});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        ok = IsBinary(bytes) ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                                           static_cast<unsigned int>(bytes.size()))
                             : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                                          static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // Keeps a message of several lines on one line.
        for (char& c : err)
            if (c == '\n') c = ';';
        error = err.empty() ? "it is not glTF 2.0" : err;
        return false;
    }
    Builder builder(model, out, error);
    bool built = true;
    if (!model.scenes.empty()) {
        // A file that names no default scene gets its first one; only that scene's nodes are
        // placed.
        const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<std::size_t>(sceneIndex) >= model.scenes.size()) {
            error = "the default scene is out of range";
            return false;
        }
        for (int node : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes)
            if (!(built = builder.Node(node, kIdentity, 0))) break;
    } else {
        // No scene: every mesh where it stands.
        for (std::size_t m = 0; built && m < model.meshes.size(); ++m)
            built = builder.MeshAt(static_cast<int>(m), kIdentity);
    }
    if (!built) {
        // Primitives read before the failure are already in out, so it is emptied again.
        out = {};
        return false;
    }
    // Reached when nothing failed but no primitive was taken, as in a file of lines only.
    if (out.subMeshes.empty()) {
        error = "it has no triangles";
        return false;
    }
    // Runs last, since only now is it known whether each primitive had normals and whether one had
    // uvs.
    builder.Finish();
    return true;
}

}  // namespace Host
