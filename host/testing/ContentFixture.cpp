/*
 * Points the host's packaged folder at the temporary content folder and fills that folder with a
 * test's files.
 */
#include "host/testing/ContentFixture.h"

#include <filesystem>
#include <fstream>

namespace Host::Testing {

EngineOptions ContentFixture::Options() const {
    EngineOptions o = HostFixture::Options();
    o.packagedFolder = ContentDir();
    return o;
}

void ContentFixture::WriteContent(const std::string& relative, const std::string& text) const {
    // An absolute `relative` would replace the content folder here.
    const auto path = std::filesystem::path(ContentDir()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace Host::Testing
