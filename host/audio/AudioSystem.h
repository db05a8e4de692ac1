// Host::AudioSystem: the main thread's side of the running host's sound: enabled sources and
// listeners, the global volume and pause, the app's pause and focus (both hold every sound, as on a
// phone), published to the host's Mixer at the end of every frame. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "host/audio/Mixer.h"

namespace Host {

class AudioListener;
class AudioSource;

class AudioSystem {
public:
    // The running host's mixer, made with the host's audio state; none when no host runs.
    static std::shared_ptr<Mixer> CurrentMixer();

    // Builds and publishes the snapshot now (the host does at the end of every frame).
    static void Publish();

    // Every sound's source holds (the listener's pause, the app paused or out of focus).
    static bool Holding();

    static float Volume();
    static void SetVolume(float value);
    static bool ListenerPaused();
    static void SetListenerPaused(bool value);

    // A new voice id (never 0).
    static std::uint64_t NextVoiceId();

    // Called by sources and listeners as they are enabled and disabled.
    static void AddSource(AudioSource* source);
    static void RemoveSource(AudioSource* source);
    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);
};

}  // namespace Host
