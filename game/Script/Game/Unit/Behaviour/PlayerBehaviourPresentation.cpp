// The hero's battle camera and its sounds and voice lines (PlayerBehaviour.h).
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// A chance p in [0, 1] plays on a roll r in [0, 1] with r <= p.
bool Roll(float p) {
    // The test is inclusive so that p = 1 passes on the highest roll too; p = 0 passes only when
    // the roll is exactly 0.
    return Host::Random::value() <= p;
}
// A random index of [0, n) other than `last` when n > 1; recorded in `last`.
int PickWithoutRepeat(int n, int& last) {
    // The upper bound is excluded, so i is a valid index as long as n > 0, which the callers
    // ensure. A `last` of -1 matches no draw and leaves the first pick free; with n = 1 the redraw
    // is skipped and index 0 repeats.
    int i = Host::Random::Range(0, n);
    while (i == last && n > 1) i = Host::Random::Range(0, n);
    last = i;
    return i;
}
// Picks a name of `clips` without repeating `last` and plays it, or warns with the index.
void PlayPicked(const std::vector<std::string>& clips, int& last, std::string_view warning) {
    // `clips` must not be empty, since the index is used unchecked below. The pick is recorded
    // before anything plays, so a clip that could not be played still counts as the last one.
    const int i = PickWithoutRepeat(static_cast<int>(clips.size()), last);
    SoundManager* sound = SoundManager::I();
    if (sound && !clips[i].empty())
        sound->PlaySoundEffect(clips[i]);
    else
        Qor::D::Warning(warning, i);
}
float Eased(float t, float duration) {
    const float k = std::clamp(duration > 0 ? t / duration : 1.0f, 0.0f, 1.0f);
    return 1 - (1 - k) * (1 - k);
}
}  // namespace

// --- Camera ---------------------------------------------------------------------------------------

void PlayerBehaviour::RecordCameraValues() {
    // The reset eases back to these three values, so they must be recorded while the camera has
    // its normal framing; recorded during an attack view, that view would become the resting one.
    // Without a camera the earlier values stay.
    if (Host::VirtualCamera* cam = virtualCamera.Get()) {
        originalFov = cam->lens().fieldOfView;
        originalFollowOffset = cam->followOffset();
        originalTrackedOffset = cam->trackedObjectOffset();
    }
}

// -1 is no valid index, so the first pick after this call is unrestricted.
void PlayerBehaviour::ResetVoiceIndices() {
    lastFootstepIndex = -1;
    lastThrowVoiceIndex = -1;
    lastSkillAttackIndex = -1;
}

namespace {
// Eases one camera value from where it is to `target` over `duration`, the first step at once;
// nothing moves once the camera is gone.
template <typename T, typename Get, typename Set>
Host::Routine EaseCamera(Host::Ref<Host::VirtualCamera> camera, T target, float duration, Get get, Set set) {
    // Starting from the camera's present value, not the recorded one, lets an ease that replaces a
    // half-finished one continue without a jump. The parameters are taken by value because they
    // must live in the coroutine across its yields.
    const T start = camera.Get() ? get(*camera.Get()) : target;
    float t = 0;
    while (t < duration) {
        // The last step can carry t past the duration, say 0.32 of 0.3; the clamp in Eased then
        // holds the value at the target instead of beyond it.
        t += Host::Time::DeltaTime();
        if (Host::VirtualCamera* cam = camera.Get()) set(*cam, start + (target - start) * Eased(t, duration));
        co_yield nullptr;
    }
    // For a duration of 0 or less the loop never runs, and this line alone sets the target without
    // waiting a frame.
    if (Host::VirtualCamera* cam = camera.Get()) set(*cam, target);
}
}  // namespace

Host::Routine PlayerBehaviour::LerpFov(float target, float duration) {
    // Not a coroutine itself: it hands back the routine of EaseCamera, and the getter and setter
    // select the value to ease.
    return EaseCamera(
        virtualCamera, target, duration, [](Host::VirtualCamera& c) { return c.lens().fieldOfView; },
        [](Host::VirtualCamera& c, float v) { c.lens().fieldOfView = v; });
}

Host::Routine PlayerBehaviour::LerpOffset(Host::Vector3 target, float duration) {
    return EaseCamera(
        virtualCamera, target, duration, [](Host::VirtualCamera& c) { return c.followOffset(); },
        [](Host::VirtualCamera& c, Host::Vector3 v) { c.SetFollowOffset(v); });
}

Host::Routine PlayerBehaviour::LerpTrackedOffset(Host::Vector3 target, float duration) {
    return EaseCamera(
        virtualCamera, target, duration, [](Host::VirtualCamera& c) { return c.trackedObjectOffset(); },
        [](Host::VirtualCamera& c, Host::Vector3 v) { c.SetTrackedObjectOffset(v); });
}

// Switching on takes effect at once for the field of view and both offsets. Switching off moves
// nothing yet: it schedules DelayedCameraReset, provided that no enemy is within the reset range.
void PlayerBehaviour::SetAttackFov(bool on) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_SetAttackFov, on);
    if (!virtualCamera.Get()) return;
    if (!on) {
        // While the handle is set, further calls with false start no second reset and leave the
        // running delay alone.
        if (!cameraResetDelayCoroutine && ShouldStartCameraReset())
            cameraResetDelayCoroutine = StartCoroutine(DelayedCameraReset());
        return;
    }
    // A pending reset has to go first, or it could pull the camera back during the new attack. The
    // old field-of-view ease is stopped as well, since two of them would write the same value in
    // the same frames.
    StopRoutine(cameraResetDelayCoroutine);
    StopRoutine(fovLerpCoroutine);
    fovLerpCoroutine = StartCoroutine(LerpFov(attackFov, fovLerpTime));
    fovChanged = true;
    SetAttackOffset(true);
    SetAttackTrackedOffset(true);
}

// The host's follow camera always has both stages, so only the camera itself is tested.
void PlayerBehaviour::SetAttackOffset(bool on) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_SetAttackOffset, on);
    if (!virtualCamera.Get()) return;
    StopRoutine(offsetLerpCoroutine);
    // One handle serves both directions, so starting the ease back ends an ease towards the attack
    // view that is still running, and the reverse.
    offsetLerpCoroutine = StartCoroutine(LerpOffset(on ? attackFollowOffset : originalFollowOffset, offsetLerpTime));
    offsetChanged = on;
}

void PlayerBehaviour::SetAttackTrackedOffset(bool on) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_SetAttackTrackedOffset, on);
    if (!virtualCamera.Get()) return;
    StopRoutine(trackedOffsetLerpCoroutine);
    trackedOffsetLerpCoroutine =
        StartCoroutine(LerpTrackedOffset(on ? attackTrackedOffset : originalTrackedOffset, trackedOffsetLerpTime));
    trackedOffsetChanged = on;
}

bool PlayerBehaviour::ShouldStartCameraReset() {
    BRASK_PATCH_HOOK(PatchNo::PlayerBehaviour_ShouldStartCameraReset, bool);
    // With an attack distance of 4 and a multiplier of 1.5, an enemy up to 6 away keeps the attack
    // view. A multiplier above 1 keeps the camera from flipping back and forth at the edge of the
    // attack range.
    return GetNearestEnemy(_attackDistance * cameraResetRangeMultiplier) == nullptr;
}

Host::Routine PlayerBehaviour::DelayedCameraReset() {
    co_yield Host::WaitForSeconds(cameraResetDelay);
    // The enemy is tested again after the wait because a fight may have resumed meanwhile; a
    // present target leaves the attack view in place.
    if (nearestEnemy.Get()) co_return;
    StopRoutine(fovLerpCoroutine);
    fovLerpCoroutine = StartCoroutine(LerpFov(originalFov, fovLerpTime));
    fovChanged = false;
    SetAttackOffset(false);
    SetAttackTrackedOffset(false);
    // Emptying the handle lets SetAttackFov(false) schedule the next reset.
    cameraResetDelayCoroutine = {};
}

// --- Critical-hit sounds ------------------------------------------------------------------------------

void PlayerBehaviour::PlayCriticalHitSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayCriticalHitSound);
    if (!enableCritSounds || critSoundNames.empty()) return;
    const float now = Host::Time::time();
    // A negative time means that no critical sound has played yet, so there is no cooldown. With
    // an interval of 0.5, a last play at 10.0 and now = 10.2, the call is dropped with 0.3 seconds
    // left.
    if (lastCritSoundTime >= 0 && now - lastCritSoundTime < critSoundMinInterval) {
        Qor::D::Log("[暴击音效] 间隔不足，跳过播放。剩余冷却: {0:F1}秒", critSoundMinInterval - (now - lastCritSoundTime));
        return;
    }
    // This chance is a percentage, unlike the probabilities given to Roll. A failed roll leaves
    // the cooldown untouched, so the next critical hit may roll at once.
    if (Host::Random::Range(0.0f, 100.0f) > critSoundPlayChance) return;
    const std::string name = GetRandomNonRepeatingCritSound();
    if (name.empty()) return;
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect(name);
    lastCritSoundTime = now;
    Qor::D::Log("[暴击音效] 播放: " + name);
}

// Draws once from the indices other than the last one, so no redraw is needed: with 3 names and 1
// played last, the choices are 0 and 2. Callers must rule out an empty list.
std::string PlayerBehaviour::GetRandomNonRepeatingCritSound() {
    const int n = static_cast<int>(critSoundNames.size());
    if (n == 1) return critSoundNames[0];
    std::vector<int> choices;
    for (int i = 0; i < n; ++i)
        if (i != lastPlayedCritSoundIndex) choices.push_back(i);
    if (choices.empty()) {
        choices.resize(n);
        std::iota(choices.begin(), choices.end(), 0);
    }
    lastPlayedCritSoundIndex = choices[Host::Random::Range(0, static_cast<int>(choices.size()))];
    return critSoundNames[lastPlayedCritSoundIndex];
}

// Bypasses the enable switch, the interval and the chance, yet records index and time, so the next
// real critical hit is held to the cooldown this play started.
void PlayerBehaviour::DebugPlayCritSound() {
    if (critSoundNames.empty()) return;
    const std::string name = GetRandomNonRepeatingCritSound();
    if (name.empty()) return;
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect(name);
    lastCritSoundTime = Host::Time::time();
    Qor::D::Log("[调试] 强制播放暴击音效: " + name);
}

void PlayerBehaviour::DebugCheckCritSoundCooldown() {
    if (lastCritSoundTime < 0) {
        Qor::D::Log("[调试] 暴击音效冷却状态: 从未播放过，可立即播放");
        return;
    }
    // Mirrors the interval test of PlayCriticalHitSound, including its edge: a remainder of
    // exactly 0 counts as ready in both.
    const float left = critSoundMinInterval - (Host::Time::time() - lastCritSoundTime);
    if (left <= 0)
        Qor::D::Log("[调试] 暴击音效冷却状态: 冷却完成，可播放");
    else
        Qor::D::Log("[调试] 暴击音效冷却状态: 剩余冷却时间 {0:F1}秒", left);
}

// --- Body sounds and voice lines -----------------------------------------------------------------------

void PlayerBehaviour::PlayFootstepSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayFootstepSound);
    static const char* const kSteps[] = {"Footsteps_01", "Footsteps_02", "Footsteps_03", "Footsteps_04"};
    // The count must match the entries of kSteps; a larger one would index past the array.
    const int i = PickWithoutRepeat(4, lastFootstepIndex);
    if (SoundManager* sound = SoundManager::I())
        sound->PlaySoundEffect(kSteps[i]);
    else
        Qor::D::Error("找不到 SoundManager 实例！");
}

void PlayerBehaviour::PlayWeaponSwingClipByIndex(int index) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayWeaponSwingClipByIndex, index);
    // A bad index or an empty name ends silently here, so the warning below is reached only when
    // the sound manager is missing.
    if (index < 0 || index >= static_cast<int>(weaponSwingClips.size()) || weaponSwingClips[index].empty()) return;
    if (SoundManager* sound = SoundManager::I())
        sound->PlaySoundEffect(weaponSwingClips[index]);
    else
        Qor::D::Warning("未找到SoundManager或音效名为空 idx={0}", index);
}

void PlayerBehaviour::PlayShoutClipByIndex(int index) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayShoutClipByIndex, index);
    if (!Roll(shoutPlayProbability)) return;
    // GenerateNewComboShouts draws from the indices 0 to 5, so a shorter list would be read out of
    // range. Clips after the sixth are never picked.
    if (shoutClips.size() < 6) {
        Qor::D::Warning("需要配置6个shout音效");
        return;
    }
    // Index 0 opens a new set of three. A later index draws one too if none is open, for example
    // when the roll for index 0 failed after index 2 had closed the previous set.
    if (index == 0 || !isComboInitialized) {
        GenerateNewComboShouts();
        isComboInitialized = true;
    }
    // Index 2 closes the set, but currentComboShouts keeps its values, so the third shout can
    // still be read below.
    if (index == 2) isComboInitialized = false;
    if (index < 0 || index > 2) return;
    const int clip = currentComboShouts[index];
    SoundManager* sound = SoundManager::I();
    if (sound && !shoutClips[clip].empty())
        sound->PlaySoundEffect(shoutClips[clip]);
    else
        Qor::D::Warning("未找到SoundManager或叫喊音效名为空 idx={0}, clipIndex={1}", index, clip);
}

void PlayerBehaviour::GenerateNewComboShouts() {
    lastComboShouts = currentComboShouts;
    // Redraws while the ordered triple equals the previous one; the same clips in another order
    // count as new. The limit bounds the loop, and a repeat is accepted if all ten draws match.
    for (int draw = 0; draw < 10; ++draw) {
        std::array<int, 6> list{0, 1, 2, 3, 4, 5};
        // Partial Fisher-Yates shuffle: position p swaps with a random position from p to 5, so
        // the first three entries are distinct. Drawing 2, 1, 5 turns 0 to 5 into 2, 1, 5, 3, 4,
        // 0, and the set is 2, 1, 5.
        for (int p = 0; p < 3; ++p) std::swap(list[p], list[Host::Random::Range(p, 6)]);
        currentComboShouts = {list[0], list[1], list[2]};
        if (currentComboShouts != lastComboShouts) break;
    }
#ifndef NDEBUG
    Qor::D::Log("生成新的shout组合: [{0}, {1}, {2}]", currentComboShouts[0], currentComboShouts[1],
                currentComboShouts[2]);
#endif
}

void PlayerBehaviour::PlayThrowVoiceSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayThrowVoiceSound);
    if (!Roll(throwVoicePlayProbability) || throwVoiceClips.empty()) return;
    PlayPicked(throwVoiceClips, lastThrowVoiceIndex, "未找到SoundManager或投掷语音音效名为空 idx={0}");
}

void PlayerBehaviour::PlaySkillAttackSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlaySkillAttackSound);
    if (!Roll(skillAttackPlayProbability)) return;
    // Without clips of its own the skill uses the plain throw sound. PlayShootSound makes no roll,
    // so the probability is not applied twice.
    if (skillAttackClips.empty()) {
        PlayShootSound();
        return;
    }
    PlayPicked(skillAttackClips, lastSkillAttackIndex, "未找到SoundManager或技能攻击音效名为空 idx={0}");
}

void PlayerBehaviour::PlayShootSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayShootSound);
    if (SoundManager* sound = SoundManager::I())
        sound->PlaySoundEffect("spear_throw");
    else
        Qor::D::Warning("未找到SoundManager或射击音效名为空");
}

void PlayerBehaviour::PlayHurtSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayHurtSound);
    // The vibration below hangs on this test as well: a hit that fails the roll, or has no clips
    // to choose from, gives neither cry nor vibration.
    if (!Roll(hurtPlayProbability) || hurtClips.empty()) return;
    PlayPicked(hurtClips, lastHurtClipIndex, "未找到SoundManager或受伤音效名为空 idx={0}");
    // Through the vibration manager, so that the player's vibration switch holds for the cry too.
    if (VibrationManager* vibration = VibrationManager::I()) vibration->Vibrate(100);
}
