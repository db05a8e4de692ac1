/*
 * Builds a name-to-asset list from the scene's assets on Awake, then plays entries from it on a
 * director. PlayTimeline is the one place that records currentPlayingDirector; pause, resume,
 * seek, speed and the state queries act on that reference, so before the first successful play
 * they do nothing or return empty results. The reference stays set after a stop, and each use
 * checks that the director is still alive, since its object may have been destroyed in between.
 */
#include "game/Script/Game/Manager/TimelineManager.h"

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/reflect/TypeRegistration.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// Binds the two scene-set fields to their names, so renaming a string here breaks the link to
// stored values under the old name. The working list and the current director are left out because
// they are rebuilt at run time.
const Host::TypeRegistration kTimelineManager = Host::RegisterType<TimelineManager>("TimelineManager")
                                                    .Base<Host::Behaviour>()
                                                    .Field("mainDirector", &TimelineManager::mainDirector)
                                                    .Field("assets", &TimelineManager::assets);
}  // namespace

void TimelineManager::Awake() {
    // StopCurrentTimeline could not do this: currentPlayingDirector is still unset here, so the
    // main director is stopped directly.
    if (Host::IsAlive(mainDirector)) mainDirector->Stop();
    InitializeTimelineAssets();
}

void TimelineManager::InitializeTimelineAssets() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_InitializeTimelineAssets);
    // Clearing first makes a second call rebuild the list instead of adding every asset twice.
    timelineAssets.clear();
    for (const auto& asset : assets)
        if (asset) timelineAssets.push_back({asset->name(), asset});
}

std::shared_ptr<Host::TimelineAsset> TimelineManager::GetTimelineAssetByName(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::TimelineManager_GetTimelineAssetByName, std::shared_ptr<Host::TimelineAsset>, name);
    // The search is linear and takes the first match: if two assets share a name, the one later in
    // `assets` can't be reached by name.
    for (const TimelineItem& item : timelineAssets)
        if (item.name == name) return item.asset;
    return nullptr;
}

void TimelineManager::PlayTimeline(std::string_view name, Host::PlayableDirector* director) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_PlayTimeline, name);
    // The asset and the director are both resolved before anything is stopped, so a failed request
    // leaves the running timeline untouched.
    std::shared_ptr<Host::TimelineAsset> asset = GetTimelineAssetByName(name);
    if (!asset) {
        Qor::D::Error("未找到名为 " + std::string(name) + " 的Timeline资源！");
        return;
    }
    // A director that was passed in but has since been destroyed falls back to the main one, just
    // like null.
    if (!Host::IsAlive(director)) director = mainDirector.Get();
    if (!Host::IsAlive(director)) {
        Qor::D::Error("未设置PlayableDirector！");
        return;
    }
    // Has to come before the new asset is set: the last director may be this same one, and it may
    // also be a different one that would otherwise keep playing beside it.
    StopCurrentTimeline();
    director->SetPlayableAsset(std::move(asset));
    director->SetTime(0.0);
    director->Play();
    currentPlayingDirector = director;
    Qor::D::Log("开始播放Timeline: " + std::string(name));
}

void TimelineManager::StopCurrentTimeline() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_StopCurrentTimeline);
    if (Host::IsAlive(currentPlayingDirector)) currentPlayingDirector->Stop();
}

void TimelineManager::PauseTimeline() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_PauseTimeline);
    Host::PlayableDirector* director = currentPlayingDirector.Get();
    // Only a playing director passes, so a repeated call returns without a second log line.
    // PauseCurrentTimeline skips this state check.
    if (!Host::IsAlive(director) || director->state() != Host::PlayState::Playing) return;
    director->Pause();
    Qor::D::Log("Timeline已暂停");
}

void TimelineManager::ResumeTimeline() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_ResumeTimeline);
    Host::PlayableDirector* director = currentPlayingDirector.Get();
    // A stopped director reads as paused too; only a paused one resumes.
    if (!Host::IsAlive(director) || director->state() != Host::PlayState::Paused || !director->IsStarted()) return;
    director->Resume();
    Qor::D::Log("Timeline已恢复播放");
}

void TimelineManager::PauseCurrentTimeline() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_PauseCurrentTimeline);
    if (Host::IsAlive(currentPlayingDirector)) currentPlayingDirector->Pause();
}

void TimelineManager::ResumeCurrentTimeline() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_ResumeCurrentTimeline);
    if (Host::IsAlive(currentPlayingDirector)) currentPlayingDirector->Resume();
}

void TimelineManager::StopTimeline(std::string_view name) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_StopTimeline, name);
    if (Host::IsAlive(mainDirector)) mainDirector->Stop();
}

void TimelineManager::SetTimelineSpeed(float speed) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_SetTimelineSpeed, speed);
    if (!Host::IsAlive(currentPlayingDirector)) return;
    // The speed is set on the first root of the director's graph and is not stored in this class;
    // PlayTimeline does not apply it again.
    currentPlayingDirector->playableGraph().GetRootPlayable(0).SetSpeed(speed);
    Qor::D::Log("Timeline播放速度设置为: {0}", speed);
}

void TimelineManager::SeekTimeline(double time) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TimelineManager_SeekTimeline, time);
    if (!Host::IsAlive(currentPlayingDirector)) return;
    // The time is handed on as given, without being limited to the asset's duration here.
    currentPlayingDirector->SetTime(time);
    Qor::D::Log("Timeline跳转到时间: {0}秒", time);
}

std::optional<std::string> TimelineManager::GetCurrentTimelineName() {
    BRASK_PATCH_HOOK(PatchNo::TimelineManager_GetCurrentTimelineName, std::optional<std::string>);
    if (!Host::IsAlive(currentPlayingDirector) || !currentPlayingDirector->playableAsset()) return std::nullopt;
    return currentPlayingDirector->playableAsset()->name();
}

float TimelineManager::GetTimelineProgress() {
    BRASK_PATCH_HOOK(PatchNo::TimelineManager_GetTimelineProgress, float);
    Host::PlayableDirector* director = currentPlayingDirector.Get();
    if (!Host::IsAlive(director) || !director->playableAsset()) return 0.0f;
    const double duration = director->playableAsset()->duration;
    // The check on duration avoids a division by zero. At time 3 of a 12-second asset the result
    // is 0.25; the ratio is not clamped.
    return duration > 0.0 ? static_cast<float>(director->time() / duration) : 0.0f;
}

bool TimelineManager::IsTimelinePlaying() {
    BRASK_PATCH_HOOK(PatchNo::TimelineManager_IsTimelinePlaying, bool);
    return Host::IsAlive(currentPlayingDirector) && currentPlayingDirector->state() == Host::PlayState::Playing;
}

bool TimelineManager::HasTimeline(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::TimelineManager_HasTimeline, bool, name);
    // Null entries were skipped at registration, so a null result can only mean that the name is
    // unknown.
    return GetTimelineAssetByName(name) != nullptr;
}

double TimelineManager::GetTimelineDuration(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::TimelineManager_GetTimelineDuration, double, name);
    std::shared_ptr<Host::TimelineAsset> asset = GetTimelineAssetByName(name);
    // An unknown name gives the same 0 as an asset of zero length; HasTimeline tells the two
    // apart.
    return asset ? asset->duration : 0.0;
}
