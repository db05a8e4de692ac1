// icongen: paints the game's icons into one atlas under the given Resources folder, Icon/Atlas.png
// with its texture entry Icon/Atlas.json, and writes a sprite entry Icon/<name>.json for every name
// the game loads an icon by (the tables' icon names, "Itemicon_<item>" and "Effect_<skill>") and for
// the screens' frames (with their borders, for sliced images). Run by hand when an icon changes; its
// output is committed.
//   icongen <Resources folder>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GeneratedFile.h"
#include "app/icongen/Icons.h"
#include "host/render/ImageFormats.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    return Brask::App::WriteGenerated("icongen", path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen <Resources folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Icon";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "icongen: cannot make %s: %s\n", folder.c_str(), made.message().c_str());
        return 1;
    }
    const std::vector<IconGen::Icon> icons = IconGen::Icons();
    const std::vector<IconGen::Frame> frames = IconGen::Frames();
    int width = 0, height = 0;
    const std::vector<Host::Color32> pixels = IconGen::Paint(icons, frames, width, height);
    Host::Bytes png;
    std::string error;
    if (!Host::ImageFormats::WritePng(width, height, pixels.data(), png, error)) {
        std::fprintf(stderr, "icongen: cannot encode the atlas: %s\n", error.c_str());
        return 1;
    }
    if (!Write(folder + "/Atlas.png", std::string(png.begin(), png.end())) ||
        !Write(folder + "/Atlas.json",
               nlohmann::json{{"asset", "Host.Texture2D"}, {"fields", {{"file", "Icon/Atlas.png"}}}}.dump() + "\n"))
        return 1;
    int sprites = 0;
    for (std::size_t i = 0; i < icons.size() + frames.size(); ++i) {
        // Sprite rectangles count from the texture's bottom left.
        const int x = static_cast<int>(i % IconGen::kColumns) * IconGen::kCell;
        const int y = height - (static_cast<int>(i / IconGen::kColumns) + 1) * IconGen::kCell;
        const bool frame = i >= icons.size();
        nlohmann::json entry = {{"asset", "Host.Sprite"},
                                {"fields",
                                 {{"texture", {{"asset", "Icon/Atlas"}}},
                                  {"rect", {{"x", x}, {"y", y}, {"width", IconGen::kCell}, {"height", IconGen::kCell}}},
                                  {"pivot", {0.5, 0.5}},
                                  {"pixelsPerUnit", 100}}}};
        // Left, bottom, right, top: a frame's corners stay whole when an image stretches it.
        if (frame) entry["fields"]["border"] = std::vector<int>(4, IconGen::kFrameBorder);
        for (const std::string& name : frame ? frames[i - icons.size()].names : icons[i].names) {
            if (!Write(folder + "/" + name + ".json", entry.dump() + "\n")) return 1;
            ++sprites;
        }
    }
    std::printf("icongen: %zu icons and %zu frames in a %dx%d atlas, %d sprites under %s\n", icons.size(),
                frames.size(), width, height, sprites, folder.c_str());
    return 0;
}
