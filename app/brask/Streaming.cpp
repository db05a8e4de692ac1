#include "app/brask/Streaming.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/loop/Application.h"
#include "host/net/WebRequest.h"
#include "host/routine/TaskWaits.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/DisplayKey/DisplayKeyExtension.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

namespace Brask::App {

namespace {

using namespace Qor::ResourceManagement;

constexpr std::size_t kMaxSourceListBytes = 4u << 20;
constexpr int kSourceListTimeoutSeconds = 30;
// The key of the app-event subscriptions below.
const char kHooks = 0;

// Once the groups are built: the display-key tables (the main group's at once, a streaming group's
// each time it completes), then the key looked up now and after every completed group, until a
// table holds it.
void ResolveOnceLoaded(std::int32_t key) {
    StreamingManager::Initialized().RemoveAll(&kHooks);
    StreamingManager::OnGroupRetrieveCompleted().RemoveAll(&kHooks);
    StreamingManager::Initialized().Add(&kHooks, [key] {
        // The tables' own handler comes first, so a group's tables are in before the lookup.
        Displaykey::DisplayKeyExtension::DisplayKeyAsset();
        const auto resolved = std::make_shared<bool>(false);
        const auto resolve = [key, resolved] {
            if (*resolved) return;
            for (const auto& [type, table] : Displaykey::DisplayKeyExtension::DisplayKeyAsset())
                if (table && table->paths.contains(key)) {
                    *resolved = true;
                    Host::Log::Info(Host::Format("Display key {0}: {1}", key,
                                                 Displaykey::DisplayKeyExtension::ToDisplayKeyAssetPath(key)));
                    return;
                }
        };
        resolve();
        StreamingManager::OnGroupRetrieveCompleted().Add(&kHooks, [resolve](const std::string&) { resolve(); });
    });
}

Host::Task<> Start(std::optional<std::int32_t> displayKey) {
    const char* platform = BundleUtility::GetPlatformName();
    if (!platform) throw std::runtime_error("no bundle platform for this device");
    const std::string url = BundleUtility::GetRemoteUrl(std::string(platform) + "/" + BundleUtility::SourceManifest);
    std::shared_ptr<Host::WebRequest> request = Host::WebRequest::Get(url);
    request->SetTimeout(kSourceListTimeoutSeconds);
    request->SetMaxBodyBytes(kMaxSourceListBytes);
    request->Send();
    auto fetched = Host::WaitForAsync(request);
    co_await fetched;
    if (!request->IsSuccess()) throw std::runtime_error("cannot fetch " + url + ": " + request->Error());
    std::shared_ptr<BundleSourceManifest> remote = BundleSourceManifest::Deserialize(request->Data());
    if (!remote) throw std::runtime_error(url + " is no source list");
    BundleSourceMgr::SetRemote(std::move(remote));

    // The on-demand sources are merged at once: their bundles come when needed, the streaming
    // groups among them.
    auto pull = Qor::ResourceMgr::PullManifest(
        {UpdateType::UpdateInLogo, UpdateType::UpdateInGame, UpdateType::UpdateOnDemand});
    co_await pull;
    // One line per change of the received bytes, not per frame.
    auto received = std::make_shared<float>(-1.0f);
    auto update = Qor::ResourceMgr::UpdateChanges(
        [received](float bytes, float total) {
            if (bytes == *received) return;
            *received = bytes;
            Host::Log::Info(Host::Format("Downloading start-up bundles: {0} / {1} bytes", bytes, total));
        },
        [] { Host::Log::Info("Start-up bundles up to date"); },
        [](RetrieveResult result) -> Host::Task<> {
            Host::Log::Warning("A start-up bundle failed: " + result.Target + ": " + result.Error);
            co_return;
        });
    co_await update;
    // A start-up source enters the merged manifest only once all its bundles are here: those that
    // have just arrived take effect in this run.
    auto merge = Qor::ResourceMgr::PullManifest({UpdateType::UpdateInLogo});
    co_await merge;

    Host::Application::PauseChanged().RemoveAll(&kHooks);
    Host::Application::Quitting().RemoveAll(&kHooks);
    Host::Application::PauseChanged().Add(&kHooks, [](bool paused) {
        if (paused) StreamingManager::OnApplicationPause();
    });
    Host::Application::Quitting().Add(&kHooks, [] { StreamingManager::OnApplicationQuit(); });
    if (displayKey) ResolveOnceLoaded(*displayKey);
    auto streaming = StreamingManager::Init();
    co_await streaming;
}

}  // namespace

Host::Task<> StartStreaming(std::optional<std::int32_t> displayKey) {
    std::exception_ptr failure;
    try {
        auto start = Start(displayKey);
        co_await start;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Host::Log::Error("Streaming did not start: " + Host::CaughtException::Of(failure).message);
}

}  // namespace Brask::App
