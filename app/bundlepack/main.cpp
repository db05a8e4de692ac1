// bundlepack --content DIR --layout FILE --out DIR [--server DIR] [--platform NAME]: packs the
// content folder into bundles by the layout file (app/bundlepack/BundlePacker.h) and writes them,
// the main bundle, the source's manifest and the source list into the output folder; with --server
// also the content server's files for the platform (android, the default, ios, windows or mac).
// Exit code 0: written; 1: bad input or a write failed (the reason on stderr); 2: usage.
#include <iostream>
#include <map>
#include <string>

#include "app/bundlepack/BundlePacker.h"

int main(int argc, char** argv) {
    const char* usage = "usage: bundlepack --content DIR --layout FILE --out DIR [--server DIR] [--platform NAME]\n";
    const std::map<std::string, Host::PlatformKind> platforms = {{"android", Host::PlatformKind::Android},
                                                                 {"ios", Host::PlatformKind::IPhone},
                                                                 {"windows", Host::PlatformKind::WindowsPlayer},
                                                                 {"mac", Host::PlatformKind::MacPlayer}};
    std::string content, layout, out, server, platform = "android";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* target = arg == "--content"    ? &content
                              : arg == "--layout"   ? &layout
                              : arg == "--out"      ? &out
                              : arg == "--server"   ? &server
                              : arg == "--platform" ? &platform
                                                    : nullptr;
        if (!target || i + 1 >= argc) {
            std::cerr << usage;
            return 2;
        }
        *target = argv[++i];
    }
    if (content.empty() || layout.empty() || out.empty() || !platforms.count(platform)) {
        std::cerr << usage;
        return 2;
    }
    std::string error;
    if (!Brask::BundlePack::Pack(content, layout, out, error, server, platforms.at(platform))) {
        std::cerr << "bundlepack: " << error << "\n";
        return 1;
    }
    return 0;
}
