// SoundManager: the game's sound effects by clip name, on a fixed pool of 2D sources made on the
// manager's first frame. Rapid repeats of one name are limited (at most defaultMaxConcurrent plays
// inside defaultOverlapWindow seconds) and varied in pitch and volume; spawn sounds keep a gap;
// one looping source plays ambient sound. Times are scaled game time. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/routine/Routine.h"

namespace Host {
class Camera;
}

// One playable sound: the clip under its name.
struct SoundItem {
    std::string name;
    std::shared_ptr<Host::AudioClip> clip;
};

class SoundManager : public Qor::SingletonMonoBehaviour<SoundManager> {
public:
    // The overlap record of one name: the time of its last accepted play and the times of its
    // recent plays, oldest first.
    struct SoundPlayInfo {
        float lastPlayTime = 0.0f;
        std::vector<float> recentPlayTimes;
    };

    // Set per scene object.
    std::vector<std::shared_ptr<Host::AudioClip>> soundEffects;
    int maxConcurrentSoundEffects = 10;
    bool enableOverlapPrevention = true;
    float defaultOverlapWindow = 0.1f;  // seconds
    int defaultMaxConcurrent = 3;

    // Process-wide spawn throttle (reset on each manager's first frame).
    static inline float lastSpawnSoundTime = -1.0f;
    static inline float spawnSoundMinInterval = 0.5f;
    static inline bool isFirstSpawnSound = true;

    // Plays with the overlap limits; an unknown name or an item without a clip is an error line.
    void PlaySoundEffect(std::string_view name);
    // `volume` 0-1; silent for unknown names.
    void PlaySoundEffectWithVolume(std::string_view name, float volume);
    // Volume by the horizontal distance from the camera's ground focus: full up to
    // `minFullVolumeDistance` metres, falling to 0 at `maxDistance`, nothing beyond.
    void PlaySoundEffectWithDistance(std::string_view name, Host::Vector3 position, float maxDistance,
                                     float minFullVolumeDistance);
    // On the next source in cyclic order, busy or not; no overlap limits.
    void PlaySoundEffectDirect(std::string_view name);
    // At most one spawn sound per spawnSoundMinInterval seconds, whatever the name.
    void PlaySpawnSoundEffect(std::string_view name);
    void PlayAmbientSound(std::string_view name);
    void StopAmbientSound();
    // 0-1, on every pooled source and the ambient one.
    void SetSoundEffectVolume(float volume);
    // The saved "sound" switch: volume 1 when on (the default), 0 when off.
    void LoadVolumeSettings();
    // The overlap check and the source to play on; `shouldSkip` set when the name is at its limit.
    Host::AudioSource* GetSmartAudioSource(std::string_view name, bool& shouldSkip);
    // Pitch and volume for the name's repeat inside the window.
    void ApplyOverlapPrevention(Host::AudioSource* source, std::string_view name);
    // Where the screen centre's ray meets the ground (the physics scene, else the plane y = 0).
    // Cast once a frame while the camera and the screen keep their place and size.
    Host::Vector3 GetCameraGroundFocusPoint();
    void InitializeSoundManager();
    // Every 5 s: above 50 records, drops the names not played for more than 10 s.
    Host::Routine CleanupRoutine();

    // For tests and tools.
    const std::vector<SoundItem>& SoundEffectDict() const { return soundEffectDict; }
    const std::vector<Host::Ref<Host::AudioSource>>& SoundSourcePool() const { return soundSourcePool; }
    Host::AudioSource* AmbientAudioSource() const { return ambientAudioSource.Get(); }
    std::size_t SoundPlayRecordCount() const { return soundPlayRecords.size(); }
    const SoundPlayInfo* SoundPlayRecord(std::string_view name) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    // The first item of the name (soundEffects order), or null.
    const SoundItem* Find(std::string_view name) const;
    // The item with a clip, when the clip list and the pool are ready; null (silently) otherwise.
    const SoundItem* Playable(std::string_view name) const;
    Host::Routine CleanupLoop();
    static Host::Vector3 CastGroundFocusPoint(Host::Camera* camera);
    static void PlayOn(Host::AudioSource* source, const std::shared_ptr<Host::AudioClip>& clip);

    std::vector<SoundItem> soundEffectDict;
    std::vector<Host::Ref<Host::AudioSource>> soundSourcePool;
    int currentSoundSourceIndex = 0;
    Host::Ref<Host::AudioSource> ambientAudioSource;
    std::unordered_map<std::string, SoundPlayInfo, NameHash, std::equal_to<>> soundPlayRecords;
    // The last focus point and what it was cast for: a wave's footsteps and strikes ask it by the
    // dozen in one frame.
    struct FocusCast {
        std::int64_t frame = -1;
        int camera = 0;
        Host::Vector3 position;
        Host::Quaternion rotation;
        int width = 0, height = 0;
        Host::Vector3 point;
    };
    FocusCast lastFocus;
};
