// Host::AudioListener: the ears of the scene, usually on the camera: 3D sounds fade with their
// distance from it and pan to its sides. The latest enabled one listens; with none, the scene's
// origin facing +Z does. Its static volume scales every sound and its pause holds them all where
// they are. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class AudioListener : public Behaviour {
public:
    // 0 to 1; the host's global volume.
    static float volume();
    static void SetVolume(float value);
    // While true every source holds where it is (their clocks stand still) and nothing is heard.
    static bool pause();
    static void SetPause(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HOST_REFLECTED;
};

}  // namespace Host
