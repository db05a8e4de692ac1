#include "app/brask/Boot.h"

#include <exception>

#include "app/brask/Streaming.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "core/Runtime/Config/CfgRecycle.h"
#include "core/Runtime/GameState/GameSceneMgr.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/base/OperationCanceled.h"
#include "host/device/PlatformKind.h"
#include "host/loop/Application.h"
#include "host/loop/EngineContext.h"
#include "host/routine/TaskWaits.h"
#include "host/scene/SceneManager.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Brask::App {

namespace {

bool HostGoing() {
    const Host::EngineContext* engine = Host::EngineContext::Current();
    return !engine || engine->IsShutDown();
}

}  // namespace

Host::Task<> Boot(std::optional<std::string> contentRoot, std::optional<std::int32_t> displayKey,
                  std::function<void()> beforeFirstScene) {
    // The game is made for phones: it plays as the Android platform kind, on which the Android
    // stand-ins present the phone (the player activity and what it reaches) and the attribution SDK
    // starts. Off that kind every Android call of the services client would take its failure path.
    Host::Platform::SetKind(Host::PlatformKind::Android);
    Qor::GameSceneMgr::Init();
    // Before the first text is asked for; the tables load when first used.
    Qor::Localization::LocalizationMgr::Init(Qor::Localization::LocalizationMgr::DefaultAssetPath);
    // The recycler's cycle rides on the framework's timers.
    if (Qor::TimerManager::IsInitialized()) Qor::Cfg::CfgRecycle::Init();
    // Before the start, so that nothing it fetches goes to the settings' root.
    const bool streamed = contentRoot.has_value();
    if (contentRoot) Qor::ResourceMgr::SetRootPath(std::move(contentRoot));
    std::exception_ptr failure;
    bool canceled = false;
    try {
        auto init = Qor::ResourceMgr::Init();
        co_await init;
    } catch (const Host::OperationCanceled&) {
        canceled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The host quit before the start ended: no scene to load any more. A start that ends while
    // the host shuts down (a run of a few frames) resumes here in its last drain, when the run's
    // state is gone: nothing of the boot may run then.
    if (canceled || HostGoing()) co_return;
    if (failure) Host::Log::Error("The resource system did not start: " + Host::CaughtException::Of(failure).message);
    if (!failure && streamed) {
        auto streaming = StartStreaming(displayKey);
        co_await streaming;
        if (HostGoing()) co_return;
    }
    if (beforeFirstScene) beforeFirstScene();
    if (Host::SceneManager::BuildList().empty() && !Host::SceneManager::LoadBuildListFile())
        Host::SceneManager::Register("Boot", [](Host::Scene&) {});
    if (!Host::SceneManager::LoadScene(0)) {
        Host::Application::Quit(1);
        co_return;
    }
    // The first scene keeps its boot object for the whole run and hands over to the next scene of
    // the list (the title) once its first frame has run.
    if (Host::SceneManager::BuildList().size() < 2) co_return;
    try {
        auto frame = Host::NextFrame();
        co_await frame;
    } catch (const Host::OperationCanceled&) {
        co_return;  // the host quit first
    }
    Host::SceneManager::LoadScene(1);
}

}  // namespace Brask::App
