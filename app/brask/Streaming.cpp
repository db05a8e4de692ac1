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
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

namespace Brask::App {

namespace {

using namespace Qor::ResourceManagement;

constexpr std::size_t kMaxSourceListBytes = 4u << 20;
constexpr int kSourceListTimeoutSeconds = 30;
// The key of the app-event subscriptions below.
const char kHooks = 0;

Host::Task<> Start() {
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

    auto pull = Qor::ResourceMgr::PullManifest({UpdateType::UpdateInLogo, UpdateType::UpdateInGame});
    co_await pull;
    auto update = Qor::ResourceMgr::UpdateChanges(
        [](float received, float total) {
            Host::Log::Info(Host::Format("Downloading start-up bundles: {0} / {1} bytes", received, total));
        },
        [] { Host::Log::Info("Start-up bundles up to date"); },
        [](RetrieveResult result) -> Host::Task<> {
            Host::Log::Warning("A start-up bundle failed: " + result.Target + ": " + result.Error);
            co_return;
        });
    co_await update;

    Host::Application::PauseChanged().RemoveAll(&kHooks);
    Host::Application::Quitting().RemoveAll(&kHooks);
    Host::Application::PauseChanged().Add(&kHooks, [](bool paused) {
        if (paused) StreamingManager::OnApplicationPause();
    });
    Host::Application::Quitting().Add(&kHooks, [] { StreamingManager::OnApplicationQuit(); });
    auto streaming = StreamingManager::Init();
    co_await streaming;
}

}  // namespace

Host::Task<> StartStreaming() {
    std::exception_ptr failure;
    try {
        auto start = Start();
        co_await start;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Host::Log::Error("Streaming did not start: " + Host::CaughtException::Of(failure).message);
}

}  // namespace Brask::App
