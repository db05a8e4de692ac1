/*
 * Forwards the static volume and pause to AudioSystem, which holds the values, and enters or
 * removes this listener there as it is enabled and disabled, so the component keeps no state of
 * its own.
 */
#include "host/audio/AudioListener.h"

#include "host/audio/AudioSystem.h"

namespace Host {

const TypeRegistration AudioListener::reflection_ =
    RegisterType<AudioListener>("Host.AudioListener").Base<Behaviour>().Module("Host");

float AudioListener::volume() {
    return AudioSystem::Volume();
}
void AudioListener::SetVolume(float value) {
    AudioSystem::SetVolume(value);
}
bool AudioListener::pause() {
    return AudioSystem::ListenerPaused();
}
void AudioListener::SetPause(bool value) {
    AudioSystem::SetListenerPaused(value);
}

void AudioListener::OnEnable() {
    AudioSystem::AddListener(this);
}
void AudioListener::OnDisable() {
    AudioSystem::RemoveListener(this);
}

}  // namespace Host
