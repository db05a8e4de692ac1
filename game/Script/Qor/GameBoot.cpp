/*
 * Boots the game from one scene object: Awake prepares the services, the app and the audio source
 * and subscribes to scene loads, then Start plays the active scene's music and launches the
 * heartbeat. From there the scene-loaded callback drives the music and the coroutine drives the
 * analytics, until quitting sends a last event and OnDestroy drops the subscription. The latest
 * boot object and its scene object are held in per-engine state for the static getters.
 */
#include "game/Script/Qor/GameBoot.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Qor/GameApp.h"
#include "game/Script/Qor/PlatformInfo.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration SceneMusicMapping::reflection_ =
    Host::RegisterType<SceneMusicMapping>("SceneMusicMapping")
        .Field("sceneName", &SceneMusicMapping::sceneName)
        .Field("backgroundMusic", &SceneMusicMapping::backgroundMusic);

const Host::TypeRegistration GameBoot::reflection_ = Host::RegisterType<GameBoot>("GameBoot")
                                                         .Base<Host::Behaviour>()
                                                         .Field("sceneMusicMappings", &GameBoot::sceneMusicMappings);

const Host::TypeRegistration CrashReporterStartup::reflection_ =
    Host::RegisterType<CrashReporterStartup>("CrashReporterStartup").Base<Host::Behaviour>();

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    Host::Ref<GameBoot> instance;
    Host::Ref<Host::GameObject> logoRoot;
};
Host::EngineLocal<State> g_state;

constexpr float kFirstBeat = 0.01f;
constexpr float kBeatInterval = 60.0f;
}  // namespace

GameBoot* GameBoot::Instance() {
    const State* state = g_state.Peek();
    return state ? state->instance.Get() : nullptr;
}

Host::GameObject* GameBoot::LogoRoot() {
    const State* state = g_state.Peek();
    return state ? state->logoRoot.Get() : nullptr;
}

void GameBoot::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameBoot_Awake);
    gameObject()->world().DontDestroyOnLoad(gameObject());
    gameObject()->AddComponent<CrashReporterStartup>();
    Vyn::Foundation::Init(true);
    // Before the app starts: its provider reads the UDID, which is refused until allowed.
    Qor::PlatformInfo::I().MarkUDIDAvailable(true);
    Qor::GameApp::I().Init();
    if (State* state = g_state.Get()) {
        state->instance = this;
        state->logoRoot = gameObject();
    }
    Host::AudioSource* source = gameObject()->GetOrAddComponent<Host::AudioSource>();
    source->SetLoop(true);
    // PlayMusicForScene decides what plays and when, so the source must not start by itself.
    source->SetPlayOnAwake(false);
    _audioSource = source;
    // The callback captures a bare this, so the subscription is keyed by the object for OnDestroy
    // to remove; left in place, it would call into a destroyed object.
    Host::SceneManager::SceneLoaded().Add(
        this, [this](Host::Scene* scene, Host::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void GameBoot::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameBoot_Start);
    // Covers the scene that is already active. Should the scene-loaded callback name it too, the
    // later call finds the same clip playing and returns.
    if (Host::Scene* active = Host::SceneManager::GetActiveScene()) PlayMusicForScene(active->name());
    StartCoroutine(HeartbeatCoroutine());
}

void GameBoot::PlayMusicForScene(const std::string& currentSceneName) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameBoot_PlayMusicForScene, currentSceneName);
    Host::AudioSource* source = _audioSource.Get();
    if (!source) {
        Qor::D::Error("GameBoot GameObject 上缺少 AudioSource 组件!");
        return;
    }
    std::shared_ptr<Host::AudioClip> clip;
    // The first matching row wins even when it has no clip: the search ends there and the music
    // stops, just as when no row matches.
    for (const SceneMusicMapping& row : sceneMusicMappings) {
        if (row.sceneName == currentSceneName) {
            clip = row.backgroundMusic;
            break;
        }
    }
    if (clip) {
        // Two scenes that share one clip keep the music running across the change; the same clip
        // is started again only if it had stopped.
        if (source->clip() == clip && source->isPlaying()) return;
        source->Stop();
        source->SetClip(clip);
        source->Play();
    } else if (source->isPlaying()) {
        source->Stop();
    }
}

void GameBoot::OnSceneLoaded(Host::Scene* scene, Host::LoadSceneMode /*mode*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameBoot_OnSceneLoaded);
    if (scene) PlayMusicForScene(scene->name());
}

Host::Routine GameBoot::HeartbeatCoroutine() {
    while (true) {
        // This short wait is part of every round, not just the first, so the beats fall at about
        // 0.01, 60.02 and 120.03 seconds after the coroutine starts.
        co_yield Host::WaitForSeconds(kFirstBeat);
        Trace("heartbeat", "HeartbeatCoroutine");
        co_yield Host::WaitForSeconds(kBeatInterval);
    }
}

void GameBoot::OnApplicationQuit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameBoot_OnApplicationQuit);
    Trace("logout", "OnApplicationQuit");
}

void GameBoot::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameBoot_OnDestroy);
    Host::SceneManager::SceneLoaded().RemoveAll(this);
}

void GameBoot::Trace(const std::string& event, const std::string& source) {
    // Without statistics the event is dropped and the player's base info is not asked for.
    if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics())
        statistics->TraceUserEvent(event, source, PlayerManager::GetBaseInfo());
}
