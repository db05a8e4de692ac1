// GameBoot: the boot object of the first scene. It lives for the whole process: it starts the
// services client's device identity and the framework's app, plays each scene's music from its
// table, sends the analytics heartbeat (0.01 s after its first frame, then every 60.01 s) and
// "logout" when the app quits. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/scene/SceneManager.h"

// One row of the music table: a scene's name (exact) and its looping music (may be none).
struct SceneMusicMapping {
    std::string sceneName;
    std::shared_ptr<Host::AudioClip> backgroundMusic;

private:
    HOST_REFLECTED;
};

class GameBoot : public Host::Behaviour {
public:
    // The latest boot object made, and its scene object; none before.
    static GameBoot* Instance();
    static Host::GameObject* LogoRoot();

    // Set per scene object.
    std::vector<SceneMusicMapping> sceneMusicMappings;

    // The first row's clip of the scene; the same clip playing goes on, no clip stops the music.
    void PlayMusicForScene(const std::string& currentSceneName);
    void OnSceneLoaded(Host::Scene* scene, Host::LoadSceneMode mode);
    // Never ends by itself: "heartbeat" after 0.01 s, then after every further 60 s and 0.01 s.
    Host::Routine HeartbeatCoroutine();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void Trace(const std::string& event, const std::string& source);

    Host::Ref<Host::AudioSource> _audioSource;
    HOST_REFLECTED;
};

// The crash reporter's start-up component, which the boot object adds to itself; the crash
// adapter of the services integration does the reporting.
class CrashReporterStartup : public Host::Behaviour {
    HOST_REFLECTED;
};
