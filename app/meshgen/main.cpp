// meshgen: writes the game's models and materials under the given Resources folder: each model as
// Models/<name>.glb with its mesh entry Meshes/<name>.json, each built-in primitive the content
// names as a mesh entry, and each material as Materials/<name>.json. Every model is read back
// through the host's glTF reader before it is written. Run by hand when a model or a colour
// changes; its output is committed.
//   meshgen <Resources folder>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GeneratedFile.h"
#include "app/meshgen/GlbWriter.h"
#include "app/meshgen/Models.h"
#include "host/render/GltfReader.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    return Brask::App::WriteGenerated("meshgen", path, bytes);
}

std::string MeshEntry(const nlohmann::json& fields) {
    return nlohmann::json{{"asset", "Host.Mesh"}, {"fields", fields}}.dump() + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshgen <Resources folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    for (const char* folder : {"/Models", "/Meshes", "/Materials"}) {
        std::error_code error;
        std::filesystem::create_directories(root + folder, error);
        if (error) {
            std::fprintf(stderr, "meshgen: cannot make %s%s: %s\n", root.c_str(), folder, error.message().c_str());
            return 1;
        }
    }
    int written = 0;
    for (const MeshGen::Model& model : MeshGen::Models()) {
        const std::string glb = MeshGen::WriteGlb(model.shape, model.name);
        Host::GltfMesh check;
        std::string error;
        if (!Host::GltfReader::Read(glb, check, error) || check.subMeshes.size() != model.shape.indices().size()) {
            std::fprintf(stderr, "meshgen: the model %s does not read back: %s\n", model.name.c_str(), error.c_str());
            return 1;
        }
        if (!Write(root + "/Models/" + model.name + ".glb", glb) ||
            !Write(root + "/Meshes/" + model.name + ".json", MeshEntry({{"file", "Models/" + model.name + ".glb"}})))
            return 1;
        std::printf("%s: %zu vertices, %zu submeshes\n", model.name.c_str(), model.shape.positions().size(),
                    model.shape.indices().size());
        ++written;
    }
    for (const MeshGen::Primitive& p : MeshGen::Primitives()) {
        if (!Write(root + "/Meshes/" + p.name + ".json", MeshEntry({{"primitive", p.primitive}}))) return 1;
        ++written;
    }
    for (const MeshGen::MaterialEntry& m : MeshGen::Materials()) {
        const nlohmann::json colour = {m.colour[0], m.colour[1], m.colour[2], m.colour[3]};
        const nlohmann::json entry = {
            {"asset", "Host.Material"},
            {"fields",
             {{"shader", m.shader}, {"properties", {{"colors", {{{"name", "_Color"}, {"value", colour}}}}}}}}};
        if (!Write(root + "/Materials/" + m.name + ".json", entry.dump() + "\n")) return 1;
        ++written;
    }
    std::printf("meshgen: %d files under %s\n", written, root.c_str());
    return 0;
}
