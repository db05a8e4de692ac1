// A test host with a content server that answers manifest pulls from `files_` (server path to
// bytes; 404 otherwise), set as the asset root for the Android platform, and a fresh manifest
// downloader around each test.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/device/PlatformKind.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/services/ServiceServer.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"

namespace Qor::ResourceManagement::Testing {

// A manifest file holding one bundle record.
inline std::string ManifestBytes(const std::string& bundle, const std::string& hash = "0123456789abcdef0123456789abcdef") {
    BundleDatas d;
    auto data = std::make_shared<BundleData>();
    data->bundleName = bundle;
    data->bundleHash = hash;
    // The record goes in under the same name it carries, so a lookup by bundle name finds the one
    // it describes.
    d.Datas.Add(bundle, data);
    const auto bytes = BundleDatas::Encode(d);
    return std::string(bytes.begin(), bytes.end());
}

class ManifestServerFixture : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        using Host::Testing::Services::Reply;
        ContentFixture::SetUp();
        Host::Platform::SetKind(Host::PlatformKind::Android);
        server_ = std::make_unique<Host::Testing::Services::ServiceServer>(
            "content", Host::Testing::Services::ServerSettings{}, nullptr);
        server_->On("GET", "/android/manifest/.*", [this](const auto& request) {
            // The whole request path is the key, so a test's entries start with
            // "/android/manifest/". The map is searched at each request, so files added or
            // replaced after SetUp are served too.
            const auto it = files_.find(request.path);
            if (it == files_.end()) return Reply{404, "missing", "text/plain"};
            return Reply{200, it->second, "application/octet-stream"};
        });
        // A failed start leaves SetUp here, before the asset root is changed.
        ASSERT_TRUE(server_->Start());
        AssetManager::SetAssetRootPath(server_->Url());
        BundleManifestDownloader::Dispose();
    }
    void TearDown() override {
        // The downloader is emptied before the root and the server it pulls from go away.
        BundleManifestDownloader::Dispose();
        AssetManager::SetAssetRootPath(std::nullopt);
        server_.reset();
        ContentFixture::TearDown();
    }
    template <typename T>
    T Run(Host::Task<T> task) {
        // An ASSERT_ cannot stand in a function that returns a value, so a task that does not
        // complete in time is recorded as a failure with EXPECT_.
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    std::size_t RequestsTo(const std::string& path) { return server_->Requests(path).size(); }

    std::map<std::string, std::string> files_;
    // Declared after `files_` and so destroyed before it: the handler reads that map through
    // `this`.
    std::unique_ptr<Host::Testing::Services::ServiceServer> server_;
};

}  // namespace Qor::ResourceManagement::Testing
