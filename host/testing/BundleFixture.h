// Host::Testing::BundleFixture: a ContentFixture that packs what a test wrote into bundle files
// with the project's packer tool, run at test time, so that no bundle is kept in the tree. The
// test executable must depend on the tool (add_dependencies(<tests> bundlepack)).
#pragma once

#include <string>

#include "host/testing/ContentFixture.h"

namespace Host::Testing {

class BundleFixture : public ContentFixture {
public:
    // The folder Pack writes the bundles into.
    std::string BundleDir() const { return TempDir() + "/bundles"; }
    std::string BundlePath(const std::string& bundle) const { return BundleDir() + "/" + bundle; }

    // Writes `layout` (the packer's layout file) and packs the content folder into `outDir`
    // (BundleDir() when empty). False, with the packer's message in `error`, when it fails.
    bool Pack(const std::string& layout, std::string* error = nullptr, const std::string& outDir = {}) const;
};

}  // namespace Host::Testing
