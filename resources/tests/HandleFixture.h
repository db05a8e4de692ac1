// A test host for the asset handles, the facade and the loaders over it: the test packs its content
// into the packaged bundle folder and writes the merged manifest itself (which bundle holds each
// asset path, and the addresses loaders ask by), and every handle and bundle goes at teardown.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/testing/BundleFixture.h"
#include "resources/Runtime/Asset/Asset.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"

namespace Qor::ResourceManagement::Testing {

class HandleFixture : public Host::Testing::BundleFixture {
protected:
    struct Record {
        std::string name;
        std::string hash = {};
        bool inPack = true;
    };

    void SetUp() override {
        BundleFixture::SetUp();
        AssetCollectUtility::AssetModified = false;
    }
    void TearDown() override {
        AssetManager::UnloadAll();
        BundleManager::UnloadAllBundles(true);
        AssetCollectUtility::AssetModified = false;
        BundleFixture::TearDown();
    }
    // `layout` without its main line.
    void PackBundles(const std::string& layout) {
        std::string error;
        ASSERT_TRUE(Pack("main Main\n" + layout, &error, ContentDir() + "/AssetBundles")) << error;
    }
    // The bundles, the bundle of each asset path, and whatever else `more` adds.
    void UseManifest(const std::vector<Record>& bundles, const std::map<std::string, std::string>& paths,
                     const std::function<void(BundleDatas&)>& more = {}) {
        auto datas = std::make_unique<BundleDatas>();
        for (const Record& record : bundles) {
            auto data = std::make_shared<BundleData>();
            data->bundleName = record.name;
            data->bundleHash = record.hash;
            data->bundleInPack = record.inPack;
            datas->Datas.Add(record.name, data);
        }
        for (const auto& [path, bundle] : paths) datas->Names.Add(path, BundleName{bundle});
        if (more) more(*datas);
        auto manifest = std::make_shared<BundleManifest>();
        ASSERT_TRUE(manifest->ReadFromData(std::move(datas)));
        BundleManager::SetManifest(manifest);
    }
    // A `more` of UseManifest: each address (the project path a loader asks) names an asset path
    // in the default address group.
    static std::function<void(BundleDatas&)> Addresses(std::map<std::string, std::string> addresses) {
        return [addresses = std::move(addresses)](BundleDatas& datas) {
            for (const auto& [address, path] : addresses) datas.AddAddress("", address, path);
        };
    }
    template <typename T>
    T Run(Host::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
};

}  // namespace Qor::ResourceManagement::Testing
