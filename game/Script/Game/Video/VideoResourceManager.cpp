/*
 * Keeps one record per video id in videoCache and builds the player behind it on demand.
 * PreloadVideo adds a record holding just the config; GetVideoPlayer finds or adds the record,
 * attaches a player and stamps the time by which EnforceCacheLimit and CleanupRoutine later judge
 * it. Both of those, like ClearAll, remove records through ReleaseVideo, which hands the texture
 * back before the object goes. Downloads run apart from the cache: DownloadVideo queues a request,
 * RunQueue starts it while a slot is free, and Download calls RunQueue again when it ends.
 */
#include "game/Script/Game/Video/VideoResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Video/VideoPatchNumbers.h"
#include "host/assets/Resources.h"
#include "host/base/Guid.h"
#include "host/loop/Time.h"
#include "host/net/WebRequest.h"
#include "host/object/World.h"
#include "host/storage/Folders.h"

namespace PatchNo = Brask::HotFix::PatchNo;
namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxVideoIdLength = 64;
constexpr Host::Vector2Int kPoolTextureSize{1280, 720};

// The same folder a PersistentData config reads from, so a download with the id "intro" is found
// by a config whose fileName is "intro.mp4".
std::string VideosFolder() {
    return (fs::path(Host::Folders::Persistent()) / "Videos").generic_string();
}

// True when `path` lies inside `folder` once both are made absolute and normal.
bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path p = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path f = fs::weakly_canonical(folder, error);
    if (error) return false;
    // With the folder "/data/Videos", "/data/Videos/a.mp4" gives "a.mp4" and passes, "/data/b.mp4"
    // gives "../b.mp4" and fails, and the folder itself gives "." and fails. An empty result means
    // that no relative path exists.
    const auto rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}
}  // namespace

void VideoResourceManager::Debug(const std::string& line) const {
    if (showDebugInfo) Qor::D::Log(line);
}

bool VideoResourceManager::IsSafeVideoId(std::string_view videoId) {
    if (videoId.empty() || videoId.size() > kMaxVideoIdLength) return false;
    // Spelled-out ASCII ranges do not depend on the locale as std::isalnum does. "intro-01"
    // passes; "a.b" and "a/b" fail on the dot and the slash.
    return std::all_of(videoId.begin(), videoId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::shared_ptr<Host::RenderTexture> VideoResourceManager::NewTexture(Host::Vector2Int size) const {
    auto texture = std::make_shared<Host::RenderTexture>(
        size.x, size.y, 0, "VideoRenderTexture_" + Host::Guid::NewGuid().ToString().substr(0, 8));
    texture->Create();
    return texture;
}

void VideoResourceManager::Awake() {
    if (useRenderTexturePool) {
        for (int i = 0; i < poolSize; ++i) renderTexturePool.push_back(NewTexture(kPoolTextureSize));
        Debug(Host::Format("[VideoResourceManager] 初始化RenderTexture池，大小: {0}", poolSize));
    }
    // The routine waits one interval before its first look at the cache, so it can start ahead of
    // the settings load. OnDestroy needs the handle to stop it.
    if (autoCleanup) cleanup_ = StartCoroutine(CleanupRoutine());
    // Settings assigned beforehand win over the packaged asset. They may still be null afterwards,
    // which Start, PreloadVideo and GetVideoPlayer each check for.
    if (!videoSettings) {
        videoSettings = Host::Resources::Load<VideoSettings>("VideoSettings");
        if (!videoSettings && showDebugInfo) Qor::D::Warning("[VideoResourceManager] 未找到VideoSettings资源");
    }
}

void VideoResourceManager::Start() {
    if (!preloadVideos || !videoSettings) return;
    for (const VideoConfig& config : videoSettings->videoConfigs)
        if (config.autoPlay && config.sourceType == VideoSourceType::StreamingAssets) PreloadVideo(config.videoId);
}

void VideoResourceManager::OnDestroy() {
    if (cleanup_) StopCoroutine(cleanup_);
    ClearAll();
}

// The iterator is good only until videoCache next grows or shrinks; end() means the id has no
// record.
std::vector<VideoCache>::iterator VideoResourceManager::Find(std::string_view videoId) {
    return std::find_if(videoCache.begin(), videoCache.end(),
                        [&](const VideoCache& c) { return c.videoId == videoId; });
}

const VideoCache* VideoResourceManager::CachedVideo(std::string_view videoId) const {
    for (const VideoCache& c : videoCache)
        if (c.videoId == videoId) return &c;
    return nullptr;
}

void VideoResourceManager::PreloadVideo(std::string_view videoId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VideoResourceManager_PreloadVideo, videoId);
    if (Find(videoId) != videoCache.end() || !videoSettings) return;
    const VideoConfig* config = videoSettings->GetVideoConfigById(videoId);
    if (!config) return;
    // The config is copied, so the record outlives a change of settings. The time stamp starts the
    // idle clock: a preloaded video that is never asked for is dropped by CleanupRoutine too.
    videoCache.push_back({std::string(videoId), *config, {}, {}, Host::Time::time()});
    Debug("[VideoResourceManager] 预加载视频: " + std::string(videoId));
}

Host::VideoPlayer* VideoResourceManager::GetVideoPlayer(std::string_view videoId, Host::GameObject* target) {
    BRASK_PATCH_HOOK(PatchNo::VideoResourceManager_GetVideoPlayer, Host::VideoPlayer*, videoId);
    auto found = Find(videoId);
    if (found != videoCache.end()) {
        found->lastAccessTime = Host::Time::time();
        // A record can lack a live player, either because it was only preloaded or because its
        // object was destroyed elsewhere. It then falls through and gets a new player from the
        // cached config. When the player is alive, `target` is ignored.
        if (Host::IsAlive(found->videoPlayer)) return found->videoPlayer.Get();
    } else {
        const VideoConfig* config = videoSettings ? videoSettings->GetVideoConfigById(videoId) : nullptr;
        if (!config) {
            Qor::D::Error("[VideoResourceManager] 未找到视频配置: " + std::string(videoId));
            return nullptr;
        }
        videoCache.push_back({std::string(videoId), *config, {}, {}, Host::Time::time()});
        // push_back may have moved the records, so the iterator is taken afresh from the end.
        found = std::prev(videoCache.end());
    }
    if (!Host::IsAlive(target)) target = gameObject()->world().CreateGameObject("VideoPlayer_" + std::string(videoId));
    Host::VideoPlayer* player = target->AddComponent<Host::VideoPlayer>();
    ConfigurePlayer(player, found->config);
    found->videoPlayer = player;
    // The record takes charge of a caller's own `target` as well: ReleaseVideo destroys that whole
    // object, not just the player on it.
    found->gameObject = target;
    // This may erase a record and so invalidate `found`, which is why the player is returned
    // through its own pointer.
    EnforceCacheLimit();
    return player;
}

void VideoResourceManager::ConfigurePlayer(Host::VideoPlayer* player, const VideoConfig& config) {
    // Playback is left to the caller; this only sets the player up.
    player->SetPlayOnAwake(false);
    player->SetIsLooping(config.loop);
    player->SetPlaybackSpeed(config.playbackSpeed);
    player->SetSkipOnDrop(true);
    player->SetSource(Host::VideoSource::Url);
    player->SetUrl(config.GetVideoPath());
    if (useRenderTexturePool) {
        player->SetRenderMode(Host::VideoRenderMode::RenderTexture);
        // The player gets a bare pointer. The manager's lists hold the shared_ptr that keeps the
        // texture alive.
        player->SetTargetTexture(GetRenderTexture(config.GetRenderTextureSize()));
    }
    if (videoSettings && videoSettings->defaultMute) player->SetAudioOutputMode(Host::VideoAudioOutputMode::None);
}

void VideoResourceManager::EnforceCacheLimit() {
    // With a limit of 3 and hand-outs at 10, 25, 40 and 50 seconds, the size of 4 is over the
    // limit and the record from second 10 goes.
    if (static_cast<int>(videoCache.size()) <= maxCachedVideos) return;
    // The least recently handed out; of equals, the first cached.
    const auto oldest = std::min_element(videoCache.begin(), videoCache.end(), [](const auto& a, const auto& b) {
        return a.lastAccessTime < b.lastAccessTime;
    });
    ReleaseVideo(std::string(oldest->videoId));
}

void VideoResourceManager::ReleaseVideo(std::string_view videoId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VideoResourceManager_ReleaseVideo, videoId);
    const auto found = Find(videoId);
    if (found == videoCache.end()) return;
    if (Host::VideoPlayer* player = found->videoPlayer.Get(); Host::IsAlive(player)) {
        player->Stop();
        // The texture must be read from the player before its object is destroyed, or it could not
        // go back to the pool.
        ReturnRenderTexture(dynamic_cast<Host::RenderTexture*>(player->targetTexture()));
    }
    if (Host::IsAlive(found->gameObject)) found->gameObject->world().Destroy(found->gameObject.Get());
    // `videoId` may view the string inside the record, which the erase destroys, so the log line
    // needs its own copy.
    const std::string id(videoId);
    videoCache.erase(found);
    Debug("[VideoResourceManager] 释放视频资源: " + id);
}

Host::RenderTexture* VideoResourceManager::GetRenderTexture(Host::Vector2Int size) {
    BRASK_PATCH_HOOK(PatchNo::VideoResourceManager_GetRenderTexture, Host::RenderTexture*);
    if (useRenderTexturePool && !renderTexturePool.empty()) {
        std::shared_ptr<Host::RenderTexture> texture = std::move(renderTexturePool.front());
        renderTexturePool.pop_front();
        // A returned texture keeps the size of its last use, so each hand-out compares sizes. A
        // 1280 by 720 texture asked for at 1920 by 1080 is released, resized and created again; a
        // matching one is reused as it is.
        if (texture->width() != size.x || texture->height() != size.y) {
            texture->Release();
            texture->SetWidth(size.x);
            texture->SetHeight(size.y);
            texture->Create();
        }
        usedRenderTextures.push_back(texture);
        return texture.get();
    }
    if (useRenderTexturePool && showDebugInfo)
        Qor::D::Warning("[VideoResourceManager] RenderTexture池已空，创建新实例");
    untrackedTextures_.push_back(NewTexture(size));
    return untrackedTextures_.back().get();
}

void VideoResourceManager::ReturnRenderTexture(Host::RenderTexture* texture) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VideoResourceManager_ReturnRenderTexture);
    if (!useRenderTexturePool || !texture) return;
    const auto found = std::find_if(usedRenderTextures.begin(), usedRenderTextures.end(),
                                    [&](const auto& t) { return t.get() == texture; });
    if (found == usedRenderTextures.end()) return;
    // Returned textures join the back while GetRenderTexture takes from the front, so the one
    // unused for longest goes out next.
    renderTexturePool.push_back(std::move(*found));
    usedRenderTextures.erase(found);
}

void VideoResourceManager::ClearAll() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VideoResourceManager_ClearAll);
    // The ids are copied first because ReleaseVideo erases from videoCache, which would break a
    // loop running over it.
    std::vector<std::string> ids;
    for (const VideoCache& c : videoCache) ids.push_back(c.videoId);
    for (const std::string& id : ids) ReleaseVideo(id);
    // This comes after the releases, which have just moved the players' pooled textures back into
    // this list.
    for (auto& t : renderTexturePool) t->Release();
    for (auto& t : usedRenderTextures) t->Release();
    for (auto& t : untrackedTextures_) t->Release();
    renderTexturePool.clear();
    usedRenderTextures.clear();
    untrackedTextures_.clear();
    Debug("[VideoResourceManager] 清理所有视频资源");
}

const std::shared_ptr<VideoSettings>& VideoResourceManager::GetVideoSettings() {
    return videoSettings;
}

// Records already cached keep the config they copied; the new settings count for ids cached from
// now on, and defaultMute for players built from now on.
void VideoResourceManager::SetVideoSettings(std::shared_ptr<VideoSettings> settings) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VideoResourceManager_SetVideoSettings);
    videoSettings = std::move(settings);
}

Host::Routine VideoResourceManager::CleanupRoutine() {
    while (true) {
        co_yield Host::WaitForSeconds(cleanupInterval);
        const float now = Host::Time::time();
        std::vector<std::string> idle;
        // Only a hand-out renews the time, not playback. With a 60 second interval the limit is
        // 120: a video last handed out at second 50 survives the looks at 60 and 120 (70 seconds
        // idle) and goes at 180 (130 seconds).
        for (const VideoCache& c : videoCache)
            if (now - c.lastAccessTime > 2.0f * cleanupInterval) idle.push_back(c.videoId);
        for (const std::string& id : idle) ReleaseVideo(id);
        if (!idle.empty()) Debug(Host::Format("[VideoResourceManager] 自动清理 {0} 个未使用视频", idle.size()));
    }
}

void VideoResourceManager::DownloadVideo(std::string_view videoId, std::string url, VideoDownloadCallback callback) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VideoResourceManager_DownloadVideo, videoId, url);
    // The id becomes a file name: only plain names, so that no id can reach outside the folder.
    if (!IsSafeVideoId(videoId)) {
        const std::string error = "[VideoResourceManager] 视频ID不是有效的文件名: " + std::string(videoId);
        Qor::D::Error(error);
        if (callback) callback(false, error);
        return;
    }
    downloadQueue.push_back({std::string(videoId), std::move(url), std::move(callback), 0});
    RunQueue();
}

void VideoResourceManager::RunQueue() {
    // Starts at most one request per call. That is enough, since it is called once for each
    // request added and once for each slot freed.
    if (currentDownloadCount >= maxConcurrentDownloads || downloadQueue.empty()) return;
    DownloadRequest request = std::move(downloadQueue.front());
    downloadQueue.pop_front();
    // The slot is taken before the coroutine starts, so the decrement at the end of Download
    // cannot come first.
    ++currentDownloadCount;
    StartCoroutine(Download(std::move(request)));
}

// The request is taken by value so that it lives in the coroutine frame; a reference could dangle
// once the routine is suspended.
Host::Routine VideoResourceManager::Download(DownloadRequest request) {
    const fs::path folder = VideosFolder();
    const fs::path target = folder / (request.videoId + ".mp4");
    std::string error;
    bool ok = false;
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        error = "cannot make " + folder.generic_string() + ": " + made.message();
    } else if (!Inside(target, folder)) {
        error = "the target leaves " + folder.generic_string();
    } else {
        // Written aside and moved into place only when whole (the request's own file handling).
        std::unique_ptr<Host::WebRequest> web = Host::WebRequest::GetToFile(request.url, target.generic_string());
        web->SetTimeout(static_cast<int>(downloadTimeout));
        Debug("[VideoResourceManager] 开始下载视频: " + request.url);
        web->Send();
        while (!web->IsDone()) co_yield nullptr;
        ok = web->State() == Host::WebRequestState::Finished && web->IsSuccess();
        error = web->Error();
        if (!ok && error.empty())
            error = "the request ended in state " + std::to_string(static_cast<int>(web->State()));
    }
    if (ok) {
        Debug("[VideoResourceManager] 视频下载成功: " + request.videoId);
        if (request.callback) request.callback(true, target.generic_string());
    } else {
        Qor::D::Error("[VideoResourceManager] 视频下载失败: " + error);
        // A maxRetryCount of 3 allows four attempts in all. A retry goes to the back of the queue,
        // behind requests already waiting, and the callback stays silent until the last attempt
        // fails.
        if (request.retryCount < maxRetryCount) {
            ++request.retryCount;
            downloadQueue.push_back(std::move(request));
        } else if (request.callback) {
            request.callback(false, error);
        }
    }
    // Reached on success, failure and retry alike. The callback has run by now with the slot still
    // held, so a download it queued can be started by the RunQueue below.
    --currentDownloadCount;
    RunQueue();
}
