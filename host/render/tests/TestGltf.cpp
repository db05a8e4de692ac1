/*
 * Turns a TestGltf's arrays into a glTF 2.0 file. Document builds the JSON and fills one binary
 * buffer as it goes, skipping the parts whose arrays are empty. Text and Binary then add the entry
 * for that buffer: Text embeds it as base64 in a data URI, and Binary puts it in a chunk after the
 * JSON. Both have to call Document first, because the buffer's length is known only when it
 * returns.
 */
#include "host/render/tests/TestGltf.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "host/base/Base64.h"

namespace Host::Testing {

namespace {

// Copies the bytes as they lie in memory, so the arrays passed in must be tightly packed and
// already in the byte order the file needs.
void Put(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

// Writes the lowest byte first whatever the machine's own order: 2 becomes 02 00 00 00.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The buffer's bytes and the document that describes them (its buffer's uri left to the caller).
nlohmann::json Document(const TestGltf& g, std::string& buffer) {
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}};
    nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array(), attributes;
    // Appends one array to the buffer, records where it lies and returns the index of its view. A
    // target of 0 leaves the target member out.
    auto view = [&](const void* data, std::size_t size, int target) {
        while (buffer.size() % 4) buffer.push_back('\0');
        // The offset is the buffer's size after padding and before the data is added. Moving the
        // Put above this line would make it point past the data.
        views.push_back({{"buffer", 0}, {"byteOffset", buffer.size()}, {"byteLength", size}});
        if (target) views.back()["target"] = target;
        Put(buffer, data, size);
        return static_cast<int>(views.size() - 1);
    };
    {
        // glTF requires the bounds of the positions. For Triangle they come out as (-1, -1, 0) and
        // (1, 1, 0). With no positions the starting values are written as they are.
        std::vector<float> lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const Vector3& p : g.positions) {
            const float v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
        // 12 bytes are three floats, so this relies on Vector3 holding nothing else.
        accessors.push_back({{"bufferView", view(g.positions.data(), g.positions.size() * 12, 34962)},
                             {"componentType", 5126},
                             {"count", g.positions.size()},
                             {"type", "VEC3"},
                             {"min", lo},
                             {"max", hi}});
        // The index of the accessor just added. Optional arrays shift the later ones: uv is
        // accessor 2 when there are normals and 1 when there are none.
        attributes["POSITION"] = accessors.size() - 1;
    }
    if (!g.normals.empty()) {
        accessors.push_back({{"bufferView", view(g.normals.data(), g.normals.size() * 12, 34962)},
                             {"componentType", 5126},
                             {"count", g.normals.size()},
                             {"type", "VEC3"}});
        attributes["NORMAL"] = accessors.size() - 1;
    }
    if (!g.uv.empty()) {
        accessors.push_back({{"bufferView", view(g.uv.data(), g.uv.size() * 8, 34962)},
                             {"componentType", 5126},
                             {"count", g.uv.size()},
                             {"type", "VEC2"}});
        attributes["TEXCOORD_0"] = accessors.size() - 1;
    }
    if (!g.joints.empty()) {
        // Four 16-bit joint numbers take 8 bytes per vertex. The four float weights below take 16.
        accessors.push_back({{"bufferView", view(g.joints.data(), g.joints.size() * 8, 34962)},
                             {"componentType", 5123},
                             {"count", g.joints.size()},
                             {"type", "VEC4"}});
        attributes["JOINTS_0"] = accessors.size() - 1;
    }
    if (!g.weights.empty()) {
        accessors.push_back({{"bufferView", view(g.weights.data(), g.weights.size() * 16, 34962)},
                             {"componentType", 5126},
                             {"count", g.weights.size()},
                             {"type", "VEC4"}});
        attributes["WEIGHTS_0"] = accessors.size() - 1;
    }
    nlohmann::json primitive = {{"attributes", attributes}};
    // Without indices the member is left out, and glTF then takes the vertices in their order.
    if (!g.indices.empty()) {
        accessors.push_back({{"bufferView", view(g.indices.data(), g.indices.size() * 4, 34963)},
                             {"componentType", 5125},
                             {"count", g.indices.size()},
                             {"type", "SCALAR"}});
        primitive["indices"] = accessors.size() - 1;
    }
    // These are copies, so a view or accessor added later does not reach the document until it is
    // assigned again.
    doc["bufferViews"] = views;
    doc["accessors"] = accessors;
    doc["meshes"] = {{{"primitives", {primitive}}}};
    // Node 0 carries the mesh, and the joints follow it.
    doc["nodes"] = {{{"mesh", 0}, {"translation", {g.offset.x, g.offset.y, g.offset.z}}}};
    doc["scenes"] = {{{"nodes", {0}}}};
    if (!g.jointNames.empty()) {
        nlohmann::json skin = {{"joints", nlohmann::json::array()}};
        for (const std::string& name : g.jointNames) {
            // The node count before the push is the new joint's index. Two names become nodes 1
            // and 2, and the scene lists 0, 1 and 2.
            skin["joints"].push_back(doc["nodes"].size());
            doc["scenes"][0]["nodes"].push_back(doc["nodes"].size());
            doc["nodes"].push_back({{"name", name}});
        }
        if (!g.inverseBinds.empty()) {
            // 64 bytes are the sixteen floats of one matrix.
            accessors.push_back({{"bufferView", view(g.inverseBinds.data(), g.inverseBinds.size() * 64, 0)},
                                 {"componentType", 5126},
                                 {"count", g.inverseBinds.size()},
                                 {"type", "MAT4"}});
            skin["inverseBindMatrices"] = accessors.size() - 1;
            // The copies made above lack the matrices' view and accessor, so both lists are stored
            // once more.
            doc["bufferViews"] = views;
            doc["accessors"] = accessors;
        }
        doc["skins"] = {skin};
        doc["nodes"][0]["skin"] = 0;
    }
    return doc;
}

}  // namespace

TestGltf TestGltf::Triangle() {
    TestGltf g;
    g.positions = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    g.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // In glTF v runs downwards, so the two lower corners have v = 1 and the top one has 0.
    g.uv = {{0, 1}, {1, 1}, {0.5f, 0}};
    g.indices = {0, 1, 2};
    return g;
}

std::string TestGltf::Text() const {
    std::string buffer;
    nlohmann::json doc = Document(*this, buffer);
    doc["buffers"] = {
        {{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + Base64::Encode(buffer)}}};
    return doc.dump();
}

std::string TestGltf::Binary() const {
    std::string buffer;
    nlohmann::json doc = Document(*this, buffer);
    while (buffer.size() % 4) buffer.push_back('\0');
    // The buffer is padded before its length is taken, so this length and the chunk's length below
    // agree.
    doc["buffers"] = {{{"byteLength", buffer.size()}}};
    std::string json = doc.dump();
    while (json.size() % 4) json.push_back(' ');
    std::string out = "glTF";
    Put32(out, 2);
    // The file header takes 12 bytes and each chunk header 8. Triangle's buffer is 36 + 36 + 24 +
    // 12 = 108 bytes, so with 404 bytes of padded JSON the total is 12 + 8 + 404 + 8 + 108 = 540.
    Put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + buffer.size()));
    // The padded length is written, and the JSON is padded with spaces because a parser ignores
    // them.
    Put32(out, static_cast<std::uint32_t>(json.size()));
    Put32(out, 0x4E4F534Au);
    out += json;
    Put32(out, static_cast<std::uint32_t>(buffer.size()));
    Put32(out, 0x004E4942u);
    out += buffer;
    return out;
}

}  // namespace Host::Testing
