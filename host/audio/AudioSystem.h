// Host::AudioSystem: the main thread's side of the sound output for the running host: the sources
// and listeners that are enabled, the global volume and pause, and the app's pause and focus (in
// the background or out of focus, as on a phone, every sound holds and nothing is heard). At the
// end of every frame it publishes what plays to the host's Mixer, which a device (or a test)
// renders on its own thread. Main thread.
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
