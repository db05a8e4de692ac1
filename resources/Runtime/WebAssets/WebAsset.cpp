/*
 * Loads a URL's bytes from the cache or the network and tells the waiting callers how it ended.
 * Load picks the source, UpdateAsset decides whether what is held still serves, and both download
 * through DownloadAsset, which polls its request once a frame. Callers wait in one handle list
 * that NotifyAssetLoaded empties, so a cache read that fails and turns into a download still
 * answers them. The manager runs these routines, and its Initialize has to end first, since Load
 * asks the cache's record list.
 */
#include "resources/Runtime/WebAssets/WebAsset.h"

#include "common/Runtime/Debug/D.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/ImageConversion.h"
#include "host/render/Texture.h"
#include "host/routine/Waits.h"
#include "resources/Runtime/WebAssets/WebAssetsCaching.h"

namespace Qor {

// ---- WebAsset ----

Host::Routine WebAsset::Load(Callback onLoaded) {
    auto self = shared_from_this();
    if (WebAssetsCaching::IsVersionCached(url, version)) {
        self->LoadFromCaching(std::move(onLoaded));
        co_return;
    }
    // Named first: temporaries inside a yielded expression are not safe with this compiler.
    auto download = self->DownloadAsset(nullptr, [onLoaded](const std::shared_ptr<WebAsset>& asset) {
        if (onLoaded) onLoaded(asset);
        asset->WriteToCaching();
    });
    co_yield std::move(download);
}

Host::Routine WebAsset::UpdateAsset(std::string newVersion, Callback onFinished) {
    auto self = shared_from_this();
    // A failed download still leaves the new version on the asset, so the version alone cannot
    // show that the bytes are there. Asked for "2" while holding "1", a failure gives version "2"
    // with DownloadFailed; the next request for "2" is turned away here by its state and downloads
    // again.
    if (newVersion == self->version && self->state != WebAssetState::DownloadFailed) {
        if (self->state == WebAssetState::Loaded) {
            if (onFinished) onFinished(self);
        } else {
            self->RegisterAssetLoadedHandle(std::move(onFinished));
        }
        co_return;
    }
    auto download = self->DownloadAsset(nullptr, [onFinished, newVersion](const std::shared_ptr<WebAsset>& asset) {
        if (onFinished) onFinished(asset);
        // The version must change before the write, which takes it from the asset for the record.
        asset->version = newVersion;
        asset->WriteToCaching();
    });
    co_yield std::move(download);
}

Host::Routine WebAsset::DownloadAsset(std::function<void(float)> onDownloading, Callback onAssetDownloaded) {
    auto self = shared_from_this();
    self->RegisterAssetLoadedHandle(std::move(onAssetDownloaded));
    std::shared_ptr<Host::WebRequest> request = Host::WebRequest::Get(self->url);
    self->state = WebAssetState::Downloading;
    request->Send();
    while (!request->IsDone()) {
        if (onDownloading) onDownloading(request->DownloadProgress());
        co_yield Host::WaitForEndOfFrame{};
    }
    if (request->State() != Host::WebRequestState::Finished || !request->IsSuccess()) {
        D::Error("[WebAsset] Failed to download asset " + self->url + ": " + request->Error());
        self->state = WebAssetState::DownloadFailed;
        self->NotifyAssetLoaded();
        co_return;
    }
    const auto bytes = request->Data();
    self->data.emplace(bytes.begin(), bytes.end());
    // The derived class decodes before the state changes and the callbacks run, so a callback can
    // use the text or texture at once.
    self->OnAssetDownloaded(*request);
    self->state = WebAssetState::Loaded;
    self->NotifyAssetLoaded();
}

void WebAsset::LoadFromCaching(Callback onLoaded) {
    state = WebAssetState::Loading;
    RegisterAssetLoadedHandle(std::move(onLoaded));
    // A weak pointer lets the asset go while the read runs; the result is then dropped.
    std::weak_ptr<WebAsset> weak = shared_from_this();
    WebAssetsCaching::LoadFromCache(url, [weak](std::optional<std::vector<std::uint8_t>> bytes) {
        auto self = weak.lock();
        if (!self) return;
        if (!bytes) {
            // The record names a file that is gone or unreadable: fetch the URL again, and record it.
            auto* manager = WebAssetManager::Instance();
            // The caller's callback is still in the handle list, so the download's notification
            // reaches it first and this lambda only has to write.
            if (manager)
                manager->StartCoroutine(self->DownloadAsset(
                    nullptr, [](const std::shared_ptr<WebAsset>& asset) { asset->WriteToCaching(); }));
            return;
        }
        self->data = std::move(*bytes);
        self->OnAssetLoadedFromCaching(*self->data);
        self->state = WebAssetState::Loaded;
        self->NotifyAssetLoaded();
    });
}

void WebAsset::WriteToCaching() {
    if (state != WebAssetState::Loaded) {
        D::Error("[WebAsset] Try to write a unloaded asset to caching.");
        return;
    }
    WebAssetsCaching::WriteCache(url, version, data);
}

void WebAsset::RegisterAssetLoadedHandle(Callback callback) {
    m_AssetLoadedHandles.push_back(std::move(callback));
}

void WebAsset::NotifyAssetLoaded() {
    // The list is emptied before the calls, so a callback may register another handle without
    // disturbing this loop; that one waits for the next notification.
    auto handles = std::move(m_AssetLoadedHandles);
    m_AssetLoadedHandles.clear();
    auto self = shared_from_this();
    for (auto& handle : handles)
        if (handle) handle(self);
}

void WebAssetText::OnAssetDownloaded(const Host::WebRequest& request) {
    text = request.Text();
}

void WebAssetText::OnAssetLoadedFromCaching(const std::vector<std::uint8_t>& bytes) {
    text.assign(bytes.begin(), bytes.end());
}

void WebAssetTexture::OnAssetDownloaded(const Host::WebRequest& request) {
    // A new texture object each time: whoever holds the earlier pointer keeps the earlier image.
    texture = std::make_shared<Host::Texture2D>(2, 2);
    Host::ImageConversion::LoadImage(*texture, request.Data());
}

void WebAssetTexture::OnAssetLoadedFromCaching(const std::vector<std::uint8_t>& bytes) {
    texture = std::make_shared<Host::Texture2D>(2, 2);
    Host::ImageConversion::LoadImage(*texture, bytes, /*markNonReadable=*/true);
}

// ---- WebAssetManager ----

namespace {
struct ManagerState {
    explicit ManagerState(Host::EngineContext& /*engine*/) {}
    Host::Ref<WebAssetManager> instance;
};
Host::EngineLocal<ManagerState> g_manager;
}  // namespace

WebAssetManager* WebAssetManager::Instance() {
    ManagerState* s = g_manager.Get();
    if (!s) return nullptr;
    if (WebAssetManager* live = s->instance.Get()) return live;
    Host::World* world = Host::World::Current();
    if (!world) return nullptr;
    WebAssetManager* found = world->FindObjectOfType<WebAssetManager>();
    if (!found) {
        Host::GameObject* go = world->CreateGameObject("WebAssets");
        world->DontDestroyOnLoad(go);
        found = go->AddComponent<WebAssetManager>();
    }
    s->instance = found;
    return found;
}

Host::Routine WebAssetManager::Initialize() {
    // Emplacing drops a table filled earlier, so a second run forgets its assets and the next
    // request for a URL makes a new object.
    m_Assets.emplace();
    auto cache = WebAssetsCaching::Initialize();
    co_yield std::move(cache);
}

void WebAssetManager::OnDestroy() {
    if (m_Assets) m_Assets->clear();
    m_Assets.reset();
}

void WebAssetManager::OnApplicationQuit() {
    // The wait comes first because a write adds its record only after its file is in place; a list
    // saved earlier would lack it, and the next run would download that URL again.
    WebAssetsCaching::WaitForWrites();
    WebAssetsCaching::SaveManifest();
}

}  // namespace Qor
