#include "core/Runtime/GameState/GameSceneMgr.h"

#include <functional>
#include <memory>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/assets/Asset.h"
#include "host/assets/Memory.h"
#include "host/base/CaughtException.h"
#include "host/base/OperationCanceled.h"
#include "host/loop/EngineLocal.h"
#include "host/render/LightmapSettings.h"
#include "host/routine/TaskWaits.h"
#include "host/scene/SceneManager.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

namespace {

struct SceneState {
    explicit SceneState(Host::EngineContext& /*engine*/) {}

    bool IsLoading = false;
    float LoadingProgress = 0.0f;
    std::shared_ptr<SceneLoadingEvent> onSceneStartLoading;
    std::shared_ptr<SceneLoadingEvent> onSceneLoading;
    std::shared_ptr<SceneLoadingEvent> onSceneLoaded;
    std::shared_ptr<SceneLoadingEvent> onSceneUnloading;
    std::shared_ptr<SceneLoadingEvent> onSceneUnloaded;
    std::string m_CurrentLevelScene;
    std::string m_TargetLevelScene;
    std::string m_AdditiveScene;
    bool m_IsAsync = true;
};
Host::EngineLocal<SceneState> g_state;

// The running host's state after a wait; a host that has gone ends the work as a cancellation.
SceneState& Live() {
    SceneState* s = g_state.Peek();
    if (!s) throw Host::OperationCanceled();
    return *s;
}

// Listeners run inside the step; what one throws is logged and the load goes on. The event is held
// while it runs, so that a listener may call Init.
void Raise(std::shared_ptr<SceneLoadingEvent> event, std::string a, std::string b, float progress) {
    if (!event) return;
    try {
        event->Raise(a, b, progress);
    } catch (...) {
        D::Error(Host::CaughtException::Current().message);
    }
}

// The running host's state when a load may start now; a load asked for while one runs is refused
// (with the warning while the tagged log is enabled).
SceneState* Accept(const std::string& sceneName, const char* caller) {
    SceneState* s = g_state.Get();
    if (!s || !s->IsLoading) return s;
    if (D* d = D::I())
        DExtensions::Warning(
            *d, "场景 " + sceneName + " 申请加载失败，当前尚未完成 " + s->m_TargetLevelScene + " 场景的加载操作.\n",
            caller);
    return nullptr;
}

// The asset at `path` through resource management's typed load (framing on), until its load has
// ended (failed or not). Each request keeps one reference, which the loader never gives back. An
// empty path is resource management's error line and nothing to wait for: the scene load goes on.
Host::Task<> RequestAsset(std::string path) {
    auto loaded = ResourceMgr::LoadResourceAsync<Host::Asset>(std::move(path), true);
    co_await loaded;
}

// Polls `op` once a frame until it is done; `report` gets each new progress.
Host::Task<> Follow(std::shared_ptr<Host::LoadOperation> op, float last, std::function<void(float)> report) {
    for (;;) {
        const float progress = op->Progress();
        if (progress != last) {
            last = progress;
            report(progress);
        }
        if (op->IsDone()) co_return;
        auto frame = Host::NextFrame();
        co_await frame;
    }
}

// The end of every load: one frame, then idle at progress 1 and onSceneLoaded.
Host::Task<> SceneLoadedPostProcess(std::string loadedSceneName, std::function<void()> beforeNotify = nullptr) {
    auto frame = Host::NextFrame();
    co_await frame;
    SceneState& s = Live();
    s.IsLoading = false;
    s.LoadingProgress = 1.0f;
    if (beforeNotify) beforeNotify();
    Raise(s.onSceneLoaded, loadedSceneName, loadedSceneName, 1.0f);
}

Host::Task<> OnAdditiveSceneLoaded(std::string sceneName) {
    auto post = SceneLoadedPostProcess(sceneName, [sceneName] {
        Host::Scene* scene = Host::SceneManager::GetSceneByName(sceneName);
        if (scene && scene->isLoaded()) Host::SceneManager::SetActiveScene(scene);
    });
    co_await post;
}

// The level load once accepted; a scene the host cannot load (its error line) leaves the loader
// idle with the target it had before.
Host::Task<> DoLoadScene(std::string previousTarget) {
    SceneState& s = Live();
    const std::string target = s.m_TargetLevelScene;
    if (target.empty() || target == s.m_CurrentLevelScene) {
        s.IsLoading = false;
        co_return;
    }
    s.LoadingProgress = 0.0f;
    bool loaded = false;
    if (!s.m_IsAsync) {
        loaded = Host::SceneManager::LoadScene(target);
    } else if (auto op = Host::SceneManager::LoadSceneAsync(target)) {
        auto followed = Follow(op, s.LoadingProgress, [](float progress) {
            SceneState& now = Live();
            now.LoadingProgress = progress;
            Raise(now.onSceneLoading, now.m_CurrentLevelScene, now.m_TargetLevelScene, progress);
        });
        co_await followed;
        loaded = op->scene() != nullptr;
    }
    if (!loaded) {
        SceneState& now = Live();
        now.IsLoading = false;
        now.m_TargetLevelScene = std::move(previousTarget);
        co_return;
    }
    Host::Memory::Collect();
    Host::Memory::UnloadUnusedAssets();
    auto post = SceneLoadedPostProcess(target, [] {
        SceneState& now = Live();
        now.m_CurrentLevelScene = now.m_TargetLevelScene;
    });
    co_await post;
}

// The additive load once its asset has been asked for; a scene the host cannot load leaves the
// loader idle with the additive scene it had before.
Host::Task<> DoLoadAdditiveSceneAsync(std::string assetPath, std::string previousAdditive) {
    Live().LoadingProgress = 0.0f;
    auto requested = RequestAsset(assetPath);
    co_await requested;
    const std::string sceneName = Live().m_AdditiveScene;
    auto op = Host::SceneManager::LoadSceneAsync(sceneName, Host::LoadSceneMode::Additive);
    if (op) {
        auto followed = Follow(op, 0.0f, [sceneName](float progress) {
            SceneState& now = Live();
            now.LoadingProgress = progress;
            Raise(now.onSceneLoading, sceneName, sceneName, progress);
        });
        co_await followed;
    }
    if (!op || !op->scene()) {
        SceneState& now = Live();
        now.IsLoading = false;
        now.m_AdditiveScene = std::move(previousAdditive);
        co_return;
    }
    auto loaded = OnAdditiveSceneLoaded(sceneName);
    co_await loaded;
}

Host::Task<> StartAdditiveSceneAsync(std::string assetPath, std::string previousAdditive) {
    auto requested = RequestAsset(assetPath);
    co_await requested;
    auto load = DoLoadAdditiveSceneAsync(std::move(assetPath), std::move(previousAdditive));
    co_await load;
}

// A field of the running host's state, or its start value when none runs.
template <typename T>
T Peek(T SceneState::*field) {
    const SceneState* s = g_state.Peek();
    return s ? s->*field : T();
}

void OnSceneUnloaded(const std::string& sceneName) {
    // Baked lighting belongs to the app, not to the scene that goes.
    Host::LightmapSettings::SetLightmaps({});
    Host::LightmapSettings::SetLightProbes(nullptr);
    SceneState* s = g_state.Peek();
    if (!s) return;
    Raise(s->onSceneUnloaded, sceneName, sceneName, 1.0f);
    if (s->m_CurrentLevelScene == sceneName) s->m_CurrentLevelScene.clear();
}

void SceneUnloaded(const std::string& sceneName) {
    if (SceneState* s = g_state.Peek(); s && s->m_AdditiveScene == sceneName) s->m_AdditiveScene.clear();
    OnSceneUnloaded(sceneName);
}

}  // namespace

void GameSceneMgr::Init() {
    SceneState* s = g_state.Get();
    if (!s) return;
    s->IsLoading = false;
    s->onSceneStartLoading = std::make_shared<SceneLoadingEvent>();
    s->onSceneLoading = std::make_shared<SceneLoadingEvent>();
    s->onSceneLoaded = std::make_shared<SceneLoadingEvent>();
    s->onSceneUnloading = std::make_shared<SceneLoadingEvent>();
    s->onSceneUnloaded = std::make_shared<SceneLoadingEvent>();
}

Host::Task<> GameSceneMgr::LoadScene(std::string sceneName, bool async, std::string /*assetPath*/) {
    SceneState* s = Accept(sceneName, "LoadScene");
    if (!s) co_return;
    // An empty name has nothing to load: no event, nothing changed.
    if (sceneName == s->m_CurrentLevelScene || sceneName.empty()) co_return;
    Raise(s->onSceneStartLoading, s->m_CurrentLevelScene, s->m_TargetLevelScene, 0.0f);
    SceneState& now = Live();
    std::string previousTarget = std::move(now.m_TargetLevelScene);
    now.IsLoading = true;
    now.m_TargetLevelScene = std::move(sceneName);
    now.m_IsAsync = async;
    auto load = DoLoadScene(std::move(previousTarget));
    co_await load;
}

bool GameSceneMgr::LoadAdditiveSceneAsync(std::string sceneName, std::string assetPath) {
    SceneState* s = Accept(sceneName, "LoadAdditiveSceneAsync");
    if (!s || sceneName == s->m_AdditiveScene) return false;
    std::string previousAdditive = std::move(s->m_AdditiveScene);
    s->IsLoading = true;
    s->m_AdditiveScene = sceneName;
    Raise(s->onSceneStartLoading, sceneName, sceneName, 0.0f);
    // Nobody awaits the steps: what fails in them is the host's unhandled error.
    StartAdditiveSceneAsync(std::move(assetPath), std::move(previousAdditive)).Forget();
    return true;
}

bool GameSceneMgr::LoadAdditiveSceneSync(std::string sceneName, std::string assetPath) {
    SceneState* s = Accept(sceneName, "LoadAdditiveSceneSync");
    if (!s || sceneName == s->m_AdditiveScene) return false;
    std::string previousAdditive = std::move(s->m_AdditiveScene);
    s->m_AdditiveScene = sceneName;
    // Each load keeps one reference, as the asynchronous form's requests do.
    ResourceMgr::LoadResource<Host::Asset>(assetPath);
    ResourceMgr::LoadResource<Host::Asset>(assetPath);
    SceneState& now = Live();
    now.LoadingProgress = 1.0f;
    if (!Host::SceneManager::LoadScene(sceneName, Host::LoadSceneMode::Additive)) {
        now.m_AdditiveScene = std::move(previousAdditive);
        return false;
    }
    OnAdditiveSceneLoaded(std::move(sceneName)).Forget();
    return true;
}

Host::Task<> GameSceneMgr::UnloadAdditiveSceneAsync(std::string sceneName) {
    if (auto op = Host::SceneManager::UnloadSceneAsync(std::string_view(sceneName))) {
        auto followed = Follow(op, 0.0f, [sceneName](float progress) {
            if (SceneState* s = g_state.Peek()) Raise(s->onSceneUnloading, sceneName, sceneName, progress);
        });
        co_await followed;
    }
    SceneUnloaded(sceneName);
}

void GameSceneMgr::UnloadAdditiveSceneSync(std::string sceneName) {
    Host::SceneManager::UnloadScene(sceneName);
    SceneUnloaded(sceneName);
}

bool GameSceneMgr::IsLoading() {
    return Peek(&SceneState::IsLoading);
}

float GameSceneMgr::LoadingProgress() {
    return Peek(&SceneState::LoadingProgress);
}

std::string GameSceneMgr::CurrentLevelScene() {
    return Peek(&SceneState::m_CurrentLevelScene);
}

std::string GameSceneMgr::TargetLevelScene() {
    return Peek(&SceneState::m_TargetLevelScene);
}

SceneLoadingEvent* GameSceneMgr::onSceneStartLoading() {
    return Peek(&SceneState::onSceneStartLoading).get();
}

SceneLoadingEvent* GameSceneMgr::onSceneLoading() {
    return Peek(&SceneState::onSceneLoading).get();
}

SceneLoadingEvent* GameSceneMgr::onSceneLoaded() {
    return Peek(&SceneState::onSceneLoaded).get();
}

SceneLoadingEvent* GameSceneMgr::onSceneUnloading() {
    return Peek(&SceneState::onSceneUnloading).get();
}

SceneLoadingEvent* GameSceneMgr::onSceneUnloaded() {
    return Peek(&SceneState::onSceneUnloaded).get();
}

}  // namespace Qor
