// A test host whose merged manifest is the source "hotfix" at version 11, packed by the project's
// packer onto a loopback content server (nothing of it in the app package), so that every bundle
// of it downloads into the bundle cache; Wi-Fi, debug logging on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/bundlepack/BundlePacker.h"
#include "common/Runtime/Debug/D.h"
#include "host/device/PlatformKind.h"
#include "host/device/Reachability.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"

namespace Qor::ResourceManagement::Testing {

class StreamingFixture : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Host::Platform::SetKind(Host::PlatformKind::Android);
        Host::Reachability::Set(Host::NetworkReachability::ReachableViaLocalAreaNetwork);
        CacheWatcher::Release();
        D::SetEnable(true);
        WriteContent("Resources/ResourceSettings.json",
                     R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {"appVersion": "1.2.3"}})");
        BundleManifestDownloader::Dispose();
    }
    void TearDown() override {
        Host::Reachability::Set(Host::NetworkReachability::ReachableViaLocalAreaNetwork);
        BundleManager::UnloadAllBundles(true);
        if (server_) server_->Stop();
        server_.reset();
        CacheWatcher::Release();
        AssetManager::SetAssetRootPath(std::nullopt);
        D::SetEnable(false);
        ContentFixture::TearDown();
    }

    std::string Server() const { return TempDir() + "/server"; }
    // Packs `bundles` (the packer's bundle lines) as "hotfix" version 11 onto the server, starts
    // it, and makes that manifest the merged one.
    void Publish(const std::string& bundles) {
        const std::string layout = TempDir() + "/layout.txt";
        std::ofstream(layout) << "main Main\nsource hotfix\nversion 11\nupdate UpdateInGame\n" << bundles;
        std::string error;
        ASSERT_TRUE(Brask::BundlePack::Pack(ContentDir(), layout, TempDir() + "/out", error, Server())) << error;
        server_ = std::make_unique<Host::Testing::Services::ContentServer>(Server());
        ASSERT_TRUE(server_->Start());
        AssetManager::SetAssetRootPath(server_->Url(""));
        std::shared_ptr<BundleManifest> manifest =
            BundleManifest::CreateFromFile(Server() + "/android/manifest/hotfix/11");
        BundleManager::SetManifest(manifest);
    }
    std::shared_ptr<BundleData> Record(const std::string& bundle) const {
        return BundleManager::Manifest()->GetBundleData(bundle);
    }
    std::string ContentPath(const std::string& bundle) const {
        const std::string hash = Record(bundle)->bundleHash;
        return "/android/content/" + hash.substr(0, 2) + "/" + hash;
    }
    bool Cached(const std::string& bundle) const {
        const auto r = Record(bundle);
        return BundleManager::IsBundleInPackOrCached(r->bundleName, r->bundleHash);
    }
    template <typename T>
    T Run(Host::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 0.02f));
        return task.Result();
    }

    std::unique_ptr<Host::Testing::Services::ContentServer> server_;
};

}  // namespace Qor::ResourceManagement::Testing
