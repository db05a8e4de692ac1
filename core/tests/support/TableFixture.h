// A stepped host with the framework's timers for the table and localization tests: the test writes
// its table files as content, packs them into bundles and names each file's bundle in the manifest.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/Runtime/Utils/FrameworkHooks.h"
#include "host/loop/Time.h"
#include "resources/tests/HandleFixture.h"

namespace Qor::Testing {

class TableFixture : public ResourceManagement::Testing::HandleFixture {
protected:
    struct File {
        std::string path;
        std::vector<std::uint8_t> bytes;
        std::string bundle = "tables";
    };
    struct BundleInfo {
        std::string name;
        bool inPack = true;
        std::string groups = {};
        // The bundle's version (32 hexadecimal digits); a version in the bundle cache is on the device.
        std::string hash = {};
    };

    void SetUp() override {
        HandleFixture::SetUp();
        FrameworkHooks::Install();
        Host::Time::SetMaximumDeltaTime(1.0f);
    }
    // Writes and packs the files (each bundle holds the folder "Bundles/<name>" of the content) and
    // publishes the manifest; bundles not listed in `bundles` are packaged without groups.
    void Publish(const std::vector<File>& files, std::vector<BundleInfo> bundles = {}) {
        std::map<std::string, std::string> paths;
        std::map<std::string, bool> named;
        for (const BundleInfo& b : bundles) named[b.name] = true;
        for (const File& f : files) {
            WriteContent(f.path, std::string(f.bytes.begin(), f.bytes.end()));
            paths[f.path] = f.bundle;
            if (!named[f.bundle]) {
                bundles.push_back({f.bundle});
                named[f.bundle] = true;
            }
        }
        std::string layout;
        std::vector<Record> records;
        for (const BundleInfo& b : bundles) {
            layout += "bundle " + b.name + "\nBundles/" + b.name + "\n";
            records.push_back({b.name, b.hash, b.inPack});
        }
        PackBundles(layout);
        UseManifest(records, paths, [bundles](ResourceManagement::BundleDatas& datas) {
            for (const BundleInfo& b : bundles)
                if (auto* data = datas.Datas.Find(b.name)) (*data)->groups = b.groups;
        });
    }
};

}  // namespace Qor::Testing
