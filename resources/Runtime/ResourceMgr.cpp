#include "resources/Runtime/ResourceMgr.h"

#include "common/Runtime/Settings/SerializedUtils.h"
#include "common/Runtime/Settings/TextAssetEx.h"
#include "host/loop/EngineLocal.h"
#include "resources/Runtime/AssetRef.h"

namespace Qor {

// Registered beside the loaders: whoever holds asset references loads through them, so the
// registration is always part of the program when a reference is read.
const Host::TypeRegistration ResourceManagement::AssetRef::reflection_ =
    Host::RegisterType<ResourceManagement::AssetRef>("Qor.ResourceManagement.AssetRef")
        .Field("assetPath", &ResourceManagement::AssetRef::assetPath);

namespace {
// "Assets/Config/items.bytes" -> "Assets/Config/items": packaged resources are named without their
// extension.
std::string_view WithoutExtension(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) path = path.substr(0, dot);
    return path;
}

// Whether the resource system started on the running host.
struct Started {
    explicit Started(Host::EngineContext& /*engine*/) {}
    bool m_Initialized = false;
    ResourceMgr::AssetDownloadedEvent assetDownloaded;
    ResourceMgr::BundleExtraction extraction;
};
Host::EngineLocal<Started> g_started;
}  // namespace

bool ResourceMgr::Initialized() {
    const Started* started = g_started.Peek();
    return started && started->m_Initialized;
}

void ResourceMgr::Init() {
    Settings::SerializedUtils::SetSerializedLoader([](const std::string& path) -> std::shared_ptr<Host::DataAsset> {
        return std::dynamic_pointer_cast<Host::DataAsset>(LoadAsset(path));
    });
    if (Started* started = g_started.Get()) started->m_Initialized = true;
}

void ResourceMgr::Update() {}

void ResourceMgr::UpdateImmediate() {}

ResourceMgr::AssetDownloadedEvent& ResourceMgr::AssetDownloaded() {
    // Without a running host nobody can listen: listeners added then go nowhere.
    static AssetDownloadedEvent nowhere;
    Started* started = g_started.Get();
    return started ? started->assetDownloaded : nowhere;
}

void ResourceMgr::TraceAssetDownload(const std::string& url, float speed, std::uint64_t size) {
    const Started* started = g_started.Peek();
    if (started && !started->assetDownloaded.Empty()) started->assetDownloaded.Raise(url, speed, size);
}

Host::Task<bool> ResourceMgr::ExtractBundleAsync(std::string bundleName, bool /*isStreamed*/, bool /*safe*/) {
    const Started* started = g_started.Peek();
    if (started && started->extraction) {
        auto extract = started->extraction(bundleName);
        co_return co_await extract;
    }
    co_return true;
}

void ResourceMgr::SetBundleExtractionForTesting(BundleExtraction extraction) {
    if (Started* started = g_started.Get()) started->extraction = std::move(extraction);
}

std::shared_ptr<Host::Asset> ResourceMgr::LoadAsset(std::string_view path) {
    return Host::Resources::Load(WithoutExtension(path));
}

std::unique_ptr<Misc::TextAssetExStream> ResourceMgr::LoadTextUnmanagedStream(std::string_view assetPath) {
    auto asset = LoadAsset(assetPath);
    if (!Host::IsAlive(asset.get())) {
        D::Error("[ResourceMgr] Failed to load text asset: " + std::string(assetPath) + ".");
        return nullptr;
    }
    auto text = std::dynamic_pointer_cast<Host::TextAsset>(asset);
    if (!text) {
        D::Error("[ResourceMgr] Error asset type {0}", asset->TypeName());
        return nullptr;
    }
    auto stream = Misc::TextAssetEx::GetStream(*text);
    // The stream reads the asset's bytes in place, so it holds the asset until it is disposed.
    stream->OnDispoing = [text = std::move(text)]() mutable {
        Host::Resources::UnloadAsset(text.get());
        text.reset();
    };
    return stream;
}

}  // namespace Qor
