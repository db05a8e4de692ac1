/*
 * Turns a clip name into a play on one of the child sources that Start builds; before that the
 * clip list and the pool are empty and a request ends in a log line or a plain return. Limited
 * plays go through GetSmartAudioSource, which judges the name's recent times, records the new one
 * and picks a source; pitch and volume are set next, and PlayOn starts the clip. Direct and spawn
 * plays bypass those records but share the cyclic source index. Ambient sound has its own looping
 * source, and a coroutine trims idle records.
 */
#include "game/Script/Game/Manager/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/Physics.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::TypeRegistration kSoundManager =
    Host::RegisterType<SoundManager>("SoundManager")
        .Base<Host::Behaviour>()
        .Field("soundEffects", &SoundManager::soundEffects)
        .Field("maxConcurrentSoundEffects", &SoundManager::maxConcurrentSoundEffects)
        .Field("enableOverlapPrevention", &SoundManager::enableOverlapPrevention)
        .Field("defaultOverlapWindow", &SoundManager::defaultOverlapWindow)
        .Field("defaultMaxConcurrent", &SoundManager::defaultMaxConcurrent);
constexpr int kRecordTrimAbove = 50;
constexpr float kRecordIdleSeconds = 10.0f;
constexpr float kCleanupSeconds = 5.0f;
// The play's small random pitch spread of the plain plays.
float SmallPitch() {
    // A factor between 0.95 and 1.05 around the normal pitch.
    return 1.0f + Host::Random::Range(-0.05f, 0.05f);
}
}  // namespace

// The spawn throttle is static and outlives a single manager, so it is reset here; otherwise a
// time left by an earlier manager could hold back the first spawn sound.
void SoundManager::Start() {
    isFirstSpawnSound = true;
    lastSpawnSoundTime = -1.0f;
    InitializeSoundManager();
    StartCoroutine(CleanupRoutine());
}

// Destroys just the sources that are alive and still children of this object. One that was moved
// under another parent, or is already gone, is left alone.
void SoundManager::OnDestroy() {
    for (auto it = soundSourcePool.rbegin(); it != soundSourcePool.rend(); ++it) {
        Host::AudioSource* source = it->Get();
        if (Host::IsAlive(source) && source->transform()->parent() == transform())
            gameObject()->world().Destroy(source->gameObject());
    }
    soundSourcePool.clear();
    if (Host::AudioSource* ambient = ambientAudioSource.Get();
        Host::IsAlive(ambient) && ambient->transform()->parent() == transform())
        gameObject()->world().Destroy(ambient->gameObject());
}

// Builds the clip list first, then the pool, then the ambient source. Duplicate clip names are all
// kept, but Find returns the earliest, so the order of soundEffects decides which one plays.
void SoundManager::InitializeSoundManager() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_InitializeSoundManager);
    soundEffectDict.clear();
    for (const auto& clip : soundEffects) {
        if (!clip) {
            Qor::D::Warning("SoundManager 的 soundEffects 数组中发现一个空元素！");
            continue;
        }
        soundEffectDict.push_back({clip->name(), clip});
    }
    Host::World& world = gameObject()->world();
    // The parent set here is what OnDestroy later checks to decide whether a source belongs to
    // this manager.
    auto makeSource = [&](const std::string& name, bool loop) {
        Host::GameObject* child = world.CreateGameObject(name, gameObject()->scene());
        child->transform()->SetParent(transform(), false);
        auto* source = child->AddComponent<Host::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(loop);
        source->SetSpatialBlend(0.0f);
        return source;
    };
    soundSourcePool.clear();
    for (int i = 0; i < maxConcurrentSoundEffects; ++i)
        soundSourcePool.emplace_back(makeSource("SoundEffectSource_" + std::to_string(i), false));
    ambientAudioSource = makeSource("AmbientAudioSource", true);
    // Must come after both kinds of source exist, because the volume is written straight to the
    // sources and is not kept in a field.
    LoadVolumeSettings();
}

void SoundManager::LoadVolumeSettings() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_LoadVolumeSettings);
    const bool on = Brask::ESDataSave::Inst().Load<bool>("sound", true);
    SetSoundEffectVolume(on ? 1.0f : 0.0f);
}

void SoundManager::SetSoundEffectVolume(float volume) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_SetSoundEffectVolume, volume);
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& source : soundSourcePool)
        if (Host::IsAlive(source)) source->SetVolume(volume);
    if (Host::IsAlive(ambientAudioSource)) ambientAudioSource->SetVolume(volume);
}

// The pointer leads into soundEffectDict and is good until InitializeSoundManager refills that
// list, so callers use it at once and do not store it.
const SoundItem* SoundManager::Find(std::string_view name) const {
    for (const SoundItem& item : soundEffectDict)
        if (item.name == name) return &item;
    return nullptr;
}

const SoundItem* SoundManager::Playable(std::string_view name) const {
    if (name.empty() || soundEffectDict.empty() || soundSourcePool.empty()) return nullptr;
    const SoundItem* item = Find(name);
    return item && item->clip ? item : nullptr;
}

// Pitch and volume are left as they are, so the caller sets them before this call starts the clip.
void SoundManager::PlayOn(Host::AudioSource* source, const std::shared_ptr<Host::AudioClip>& clip) {
    source->SetClip(clip);
    source->SetLoop(false);
    source->SetSpatialBlend(0.0f);
    // From the start, cutting off what the source played.
    source->Play();
}

// The name and its clip are checked before a source is asked for, since GetSmartAudioSource
// records a play time: a failed lookup must not use up one of the name's places in the window.
void SoundManager::PlaySoundEffect(std::string_view name) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_PlaySoundEffect, name);
    if (name.empty()) return;
    if (soundEffectDict.empty()) {
        Qor::D::Warning("SoundManager: 音效字典未初始化或为空，无法播放音效 '" + std::string(name) + "'。");
        return;
    }
    if (soundSourcePool.empty()) {
        Qor::D::Warning("SoundManager: 音效池未初始化或为空，无法播放音效 '" + std::string(name) + "'。");
        return;
    }
    const SoundItem* item = Find(name);
    if (!item) {
        Qor::D::Error("SoundManager: 找不到名为 '" + std::string(name) + "' 的音效配置项。");
        return;
    }
    if (!item->clip) {
        Qor::D::Error("SoundManager: 音效 '" + std::string(name) + "' 的 AudioClip 为空。");
        return;
    }
    bool skip = false;
    Host::AudioSource* source = GetSmartAudioSource(name, skip);
    if (skip || !Host::IsAlive(source)) return;
    // Runs after GetSmartAudioSource, whose new entry is already part of the count read here.
    ApplyOverlapPrevention(source, name);
    PlayOn(source, item->clip);
}

// Returns null with shouldSkip set when the name is at its limit, and null without it when the
// pool is empty. With window 0.1 and limit 3, plays at 0.00, 0.04 and 0.08 s are accepted and one
// at 0.09 is refused; at 0.12 the entry of 0.00 has dropped out and a play is accepted again. With
// overlap prevention off, no record is touched and the cyclic choice below decides alone.
Host::AudioSource* SoundManager::GetSmartAudioSource(std::string_view name, bool& shouldSkip) {
    BRASK_PATCH_HOOK(PatchNo::SoundManager_GetSmartAudioSource, Host::AudioSource*, name);
    shouldSkip = false;
    if (soundSourcePool.empty()) return nullptr;
    if (enableOverlapPrevention) {
        // The map's transparent hash and equality allow a lookup by string_view; a string is built
        // just for a name without a record.
        auto found = soundPlayRecords.find(name);
        if (found == soundPlayRecords.end()) {
            found = soundPlayRecords.emplace(std::string(name), SoundPlayInfo{}).first;
            found->second.recentPlayTimes.reserve(static_cast<std::size_t>(std::max(5, defaultMaxConcurrent)));
        }
        SoundPlayInfo& info = found->second;
        const float now = Host::Time::time();
        auto& times = info.recentPlayTimes;
        // A time exactly one window old still counts.
        const auto stale =
            std::find_if(times.begin(), times.end(), [&](float t) { return !(now - t > defaultOverlapWindow); });
        // Times are appended in rising order, so the expired ones form a prefix and one erase up
        // to the first live entry removes them.
        times.erase(times.begin(), stale);
        // A refused play adds no time, so hammering a name does not prolong its own block.
        if (static_cast<int>(times.size()) >= defaultMaxConcurrent) {
            shouldSkip = true;
            return nullptr;
        }
        times.push_back(now);
        info.lastPlayTime = now;
        // An idle source is preferred, so that a sound still playing is not cut off while another
        // source is free.
        for (const auto& source : soundSourcePool)
            if (Host::IsAlive(source) && !source->isPlaying()) return source.Get();
    }
    // No idle source was found, or prevention is off: take the next in turn, even if busy. The
    // clamp keeps the index inside the pool when maxConcurrentSoundEffects no longer matches the
    // pool's size.
    const int count = std::max(1, maxConcurrentSoundEffects);
    currentSoundSourceIndex = std::clamp(currentSoundSourceIndex, 0, static_cast<int>(soundSourcePool.size()) - 1);
    Host::AudioSource* source = soundSourcePool[static_cast<std::size_t>(currentSoundSourceIndex)].Get();
    currentSoundSourceIndex = (currentSoundSourceIndex + 1) % count;
    return source;
}

// Makes stacked repeats differ and grow quieter. The count n includes the play about to start: n =
// 2 gives volume 0.9 and a pitch within 0.1 of normal, n = 3 gives 0.8 and 0.15. From n = 4 on,
// the volume stays at 0.7.
void SoundManager::ApplyOverlapPrevention(Host::AudioSource* source, std::string_view name) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_ApplyOverlapPrevention, name);
    if (!enableOverlapPrevention || !Host::IsAlive(source)) return;
    auto found = soundPlayRecords.find(name);
    if (found == soundPlayRecords.end()) return;
    const int n = static_cast<int>(found->second.recentPlayTimes.size());
    if (n > 1) {
        source->SetPitch(1.0f + static_cast<float>(n) * Host::Random::Range(-0.05f, 0.05f));
        source->SetVolume(std::max(0.7f, 1.0f - 0.1f * static_cast<float>(n - 1)));
    } else {
        source->SetPitch(1.0f);
        source->SetVolume(1.0f);
    }
}

// Shares the window and limit of PlaySoundEffect for the same name, but sets its own volume and
// the small pitch spread in place of ApplyOverlapPrevention.
void SoundManager::PlaySoundEffectWithVolume(std::string_view name, float volume) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_PlaySoundEffectWithVolume, name, volume);
    const SoundItem* item = Playable(name);
    if (!item) return;
    bool skip = false;
    Host::AudioSource* source = GetSmartAudioSource(name, skip);
    if (skip || !Host::IsAlive(source)) return;
    source->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    source->SetPitch(SmallPitch());
    PlayOn(source, item->clip);
}

void SoundManager::PlaySoundEffectWithDistance(std::string_view name, Host::Vector3 position, float maxDistance,
                                               float minFullVolumeDistance) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_PlaySoundEffectWithDistance, name, maxDistance, minFullVolumeDistance);
    const Host::Vector3 focus = GetCameraGroundFocusPoint();
    // Height is ignored: just x and z count towards the distance.
    const float dx = position.x - focus.x;
    const float dz = position.z - focus.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d > maxDistance) return;
    float volume = 1.0f;
    // With full volume up to 10 and a maximum of 30, a distance of 20 gives 1 - 10 / 20 = 0.5. The
    // divisor cannot be zero here: if both limits are equal, a distance above them has already
    // returned.
    if (d > minFullVolumeDistance)
        volume = std::clamp(1.0f - (d - minFullVolumeDistance) / (maxDistance - minFullVolumeDistance), 0.0f, 1.0f);
    PlaySoundEffectWithVolume(name, volume);
}

// Reuses the last point when frame, camera, pose and screen size all match. The pose is compared
// as well as the frame because the camera may move between two calls in one frame. Without a main
// camera the world origin is returned and nothing is stored.
Host::Vector3 SoundManager::GetCameraGroundFocusPoint() {
    BRASK_PATCH_HOOK(PatchNo::SoundManager_GetCameraGroundFocusPoint, Host::Vector3);
    Host::Camera* camera = Host::Camera::main();
    if (!camera) return Host::Vector3(0, 0, 0);
    const Host::Transform* view = camera->transform();
    FocusCast now{Host::Time::FrameCount64(), camera->GetInstanceID(), view->position(), view->rotation(),
                  Host::Screen::width(), Host::Screen::height(), {}};
    const FocusCast& last = lastFocus;
    if (now.frame == last.frame && now.camera == last.camera && now.position == last.position &&
        now.rotation == last.rotation && now.width == last.width && now.height == last.height)
        return last.point;
    now.point = CastGroundFocusPoint(camera);
    lastFocus = now;
    return now.point;
}

// Tries a physics hit within 1000 units, then the plane y = 0, then the point at height 0 directly
// below or above the camera.
Host::Vector3 SoundManager::CastGroundFocusPoint(Host::Camera* camera) {
    const Host::Ray ray = camera->ScreenPointToRay(Host::Vector3(static_cast<float>(Host::Screen::width()) / 2.0f,
                                                                 static_cast<float>(Host::Screen::height()) / 2.0f, 0));
    Host::RaycastHit hit;
    if (Host::Physics::Raycast(ray.origin, ray.direction, hit, 1000.0f)) return hit.point;
    // A nearly level ray would divide by almost zero. From height 10 with direction y of -0.5, t
    // is 20; a t of zero or less means the plane is not ahead of the camera.
    if (std::abs(ray.direction.y) > 0.001f) {
        const float t = (0.0f - ray.origin.y) / ray.direction.y;
        if (t > 0) return ray.origin + ray.direction * t;
    }
    Host::Vector3 p = camera->transform()->position();
    p.y = 0;
    return p;
}

void SoundManager::PlaySoundEffectDirect(std::string_view name) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_PlaySoundEffectDirect, name);
    const SoundItem* item = Playable(name);
    if (!item) return;
    // Moves the same index as the fallback in GetSmartAudioSource, so the two kinds of play take
    // turns through one cycle.
    currentSoundSourceIndex = std::clamp(currentSoundSourceIndex, 0, static_cast<int>(soundSourcePool.size()) - 1);
    Host::AudioSource* source = soundSourcePool[static_cast<std::size_t>(currentSoundSourceIndex)].Get();
    currentSoundSourceIndex = (currentSoundSourceIndex + 1) % std::max(1, maxConcurrentSoundEffects);
    if (!Host::IsAlive(source)) return;
    source->SetPitch(SmallPitch());
    source->SetVolume(1.0f);
    PlayOn(source, item->clip);
}

void SoundManager::PlaySpawnSoundEffect(std::string_view name) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_PlaySpawnSoundEffect, name);
    if (name.empty()) return;
    const float now = Host::Time::time();
    // A gap of exactly spawnSoundMinInterval passes. A refused call leaves the stored time alone,
    // so the wait runs from the last request let through.
    if (!isFirstSpawnSound && now - lastSpawnSoundTime < spawnSoundMinInterval) return;
    PlaySoundEffectDirect(name);
    lastSpawnSoundTime = now;
    isFirstSpawnSound = false;
}

void SoundManager::PlayAmbientSound(std::string_view name) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_PlayAmbientSound, name);
    Host::AudioSource* ambient = ambientAudioSource.Get();
    if (!Host::IsAlive(ambient)) {
        Qor::D::Error("SoundManager: AmbientAudioSource 未初始化！无法播放环境音效。");
        return;
    }
    const SoundItem* item = Find(name);
    if (!item || !item->clip) {
        Qor::D::Error("SoundManager: 在音效字典中找不到名为 '" + std::string(name) +
                      "' 的音效或其 AudioClip 为空（用于环境音效）。");
        return;
    }
    // Asking again for the clip that is already playing must not restart the loop from its
    // beginning.
    if (ambient->isPlaying() && ambient->clip() == item->clip) return;
    ambient->SetClip(item->clip);
    ambient->SetLoop(true);
    ambient->Play();
}

void SoundManager::StopAmbientSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SoundManager_StopAmbientSound);
    Host::AudioSource* ambient = ambientAudioSource.Get();
    if (!Host::IsAlive(ambient) || !ambient->isPlaying()) return;
    ambient->Stop();
    // Lets go of the clip, so the source no longer refers to it after the stop.
    ambient->SetClip(nullptr);
}

Host::Routine SoundManager::CleanupRoutine() {
    BRASK_PATCH_HOOK(PatchNo::SoundManager_CleanupRoutine, Host::Routine);
    return CleanupLoop();
}

// Waits before each check. The newest time in a record equals lastPlayTime, so while the overlap
// window is shorter than 10 s a dropped record holds no time that would still count.
Host::Routine SoundManager::CleanupLoop() {
    while (true) {
        co_yield Host::WaitForSeconds(kCleanupSeconds);
        if (static_cast<int>(soundPlayRecords.size()) <= kRecordTrimAbove) continue;
        const float now = Host::Time::time();
        std::erase_if(soundPlayRecords,
                      [&](const auto& entry) { return now - entry.second.lastPlayTime > kRecordIdleSeconds; });
    }
}

// The pointer survives rehashing of the map, but not the erasure of its record in CleanupLoop.
const SoundManager::SoundPlayInfo* SoundManager::SoundPlayRecord(std::string_view name) const {
    auto found = soundPlayRecords.find(name);
    return found == soundPlayRecords.end() ? nullptr : &found->second;
}
