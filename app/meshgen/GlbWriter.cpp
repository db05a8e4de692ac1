/*
 * Packs a shape into one byte string. Positions, normals and then each submesh's indices are
 * appended to a single binary block, while JSON views and accessors, pushed in step, record where
 * each run starts. Primitives refer to them by number, so the order of appending matters.
 */
#include "app/meshgen/GlbWriter.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

namespace MeshGen {

namespace {

// Low byte first whatever the host's own order, as the format requires: 0x4E4F534A goes out as 4A
// 53 4F 4E.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Put32(out, bits);
}

}  // namespace

std::string WriteGlb(const Shape& shape, const std::string& name) {
    using Json = nlohmann::json;
    std::string bin;
    Json views = Json::array(), accessors = Json::array(), primitives = Json::array();
    // glTF is right-handed: z is mirrored, and with it the turn of each face's corners.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // The bounds come from the mirrored point because they must match the stored values: z from -1
    // to 3 is written as -3 to 1.
    for (const Vector3& p : shape.positions()) {
        const Vector3 q{p.x, p.y, -p.z};
        lo = Vector3::Min(lo, q);
        hi = Vector3::Max(hi, q);
        for (float f : {q.x, q.y, q.z}) PutFloat(bin, f);
    }
    // One count serves both vertex accessors, which holds because Shape::Triangle adds a normal
    // with each position.
    const std::size_t count = shape.positions().size();
    views.push_back({{"buffer", 0}, {"byteOffset", 0}, {"byteLength", bin.size()}, {"target", 34962}});
    accessors.push_back({{"bufferView", 0},
                         {"componentType", 5126},
                         {"count", count},
                         {"type", "VEC3"},
                         {"min", {lo.x, lo.y, lo.z}},
                         {"max", {hi.x, hi.y, hi.z}}});
    const std::size_t normalsAt = bin.size();
    for (const Vector3& n : shape.normals())
        for (float f : {n.x, n.y, -n.z}) PutFloat(bin, f);
    views.push_back(
        {{"buffer", 0}, {"byteOffset", normalsAt}, {"byteLength", bin.size() - normalsAt}, {"target", 34962}});
    accessors.push_back({{"bufferView", 1}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}});
    for (const auto& list : shape.indices()) {
        const std::size_t at = bin.size();
        // Corners 0, 1, 2 go out as 0, 2, 1. Only whole triples are written, so the accessor's
        // count relies on list.size() being a multiple of three, as Shape::Triangle keeps it.
        for (std::size_t i = 0; i + 2 < list.size(); i += 3)
            for (std::uint32_t index : {list[i], list[i + 2], list[i + 1]}) Put32(bin, index);
        views.push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", bin.size() - at}, {"target", 34963}});
        accessors.push_back(
            {{"bufferView", views.size() - 1}, {"componentType", 5125}, {"count", list.size()}, {"type", "SCALAR"}});
        primitives.push_back({{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", accessors.size() - 1}});
    }
    const Json doc = {{"asset", {{"version", "2.0"}, {"generator", "meshgen"}}},
                      {"scene", 0},
                      {"scenes", {{{"nodes", {0}}}}},
                      {"nodes", {{{"mesh", 0}, {"name", name}}}},
                      {"meshes", {{{"name", name}, {"primitives", primitives}}}},
                      {"buffers", {{{"byteLength", bin.size()}}}},
                      {"bufferViews", views},
                      {"accessors", accessors}};
    // dump throws if name is not valid UTF-8.
    std::string json = doc.dump();
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back('\0');
    std::string out = "glTF";
    Put32(out, 2);
    // Taken after the padding, which the lengths must include: 600 bytes of JSON and 1200 of
    // binary give 12 + 8 + 600 + 8 + 1200 = 1828.
    Put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    Put32(out, static_cast<std::uint32_t>(json.size()));
    Put32(out, 0x4E4F534Au);  // "JSON"
    out += json;
    Put32(out, static_cast<std::uint32_t>(bin.size()));
    Put32(out, 0x004E4942u);  // "BIN\0"
    out += bin;
    return out;
}

}  // namespace MeshGen
