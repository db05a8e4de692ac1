// bundlepack --content DIR --layout FILE --out DIR: packs the content folder into bundles by the
// layout file (app/bundlepack/BundlePacker.h) and writes them and the main bundle into the output
// folder. Exit code 0: written; 1: bad input or a write failed (the reason on stderr); 2: usage.
#include <iostream>
#include <string>

#include "app/bundlepack/BundlePacker.h"

int main(int argc, char** argv) {
    std::string content, layout, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* target = arg == "--content"  ? &content
                              : arg == "--layout" ? &layout
                              : arg == "--out"    ? &out
                                                  : nullptr;
        if (!target || i + 1 >= argc) {
            std::cerr << "usage: bundlepack --content DIR --layout FILE --out DIR\n";
            return 2;
        }
        *target = argv[++i];
    }
    if (content.empty() || layout.empty() || out.empty()) {
        std::cerr << "usage: bundlepack --content DIR --layout FILE --out DIR\n";
        return 2;
    }
    std::string error;
    if (!Brask::BundlePack::Pack(content, layout, out, error)) {
        std::cerr << "bundlepack: " << error << "\n";
        return 1;
    }
    return 0;
}
