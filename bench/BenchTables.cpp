/*
 * Writes the tables to disk, packs them, then builds a manifest in memory that maps each path to
 * the one bundle; it is published only once packing and reading have both succeeded.
 */
#include "BenchTables.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchHost.h"
#include "app/bundlepack/BundlePacker.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"

namespace Bench {

bool PublishTables(const std::string& prefix, const std::vector<TableFile>& files) {
    namespace fs = std::filesystem;
    using namespace Qor::ResourceManagement;
    // The host and its folder are function statics, so only the first prefix used in the process
    // counts.
    TheHost(prefix);
    const std::string root = TempFolder(prefix);
    // Must match the packagedFolder that TheHost sets.
    const std::string content = root + "/content";
    for (const auto& [path, bytes] : files) {
        const fs::path file = content + "/" + path;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before Pack runs.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream(root + "/layout.txt") << "main Main\nbundle tables\nTables\n";
    std::string error;
    if (!Brask::BundlePack::Pack(content, root + "/layout.txt", content + "/AssetBundles", error)) return false;
    auto datas = std::make_unique<BundleDatas>();
    auto data = std::make_shared<BundleData>();
    data->bundleName = "tables";
    data->bundleInPack = true;
    datas->Datas.Add("tables", data);
    // Names must be filled before datas is moved from below.
    for (const auto& [path, bytes] : files) datas->Names.Add(path, BundleName{"tables"});
    auto manifest = std::make_shared<BundleManifest>();
    if (!manifest->ReadFromData(std::move(datas))) return false;
    BundleManager::SetManifest(manifest);
    return true;
}

}  // namespace Bench
