// VideoResourceManager: hands out video players by video id from the settings asset, one per id,
// keeps at most maxCachedVideos of them (the least recently handed out goes), pools their render
// textures, releases idle ones, and downloads video files into "<persistent>/Videos" a few at a
// time with retries. A download's id must be a plain file name (letters, digits, "_" and "-", 1
// to 64 of them); its file is written aside and moved into place only when whole, so a failed
// download never damages a video already there. Main thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Game/Video/VideoSettings.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/render/RenderTexture.h"
#include "host/routine/Routine.h"
#include "host/video/VideoPlayer.h"

// One cached video.
struct VideoCache {
    std::string videoId;
    VideoConfig config;
    Host::Ref<Host::VideoPlayer> videoPlayer;
    Host::Ref<Host::GameObject> gameObject;
    float lastAccessTime = 0.0f;  // game seconds of the last hand-out
};

// (success, the saved path on success or the error text on failure).
using VideoDownloadCallback = std::function<void(bool, const std::string&)>;

// One queued download.
struct DownloadRequest {
    std::string videoId;
    std::string url;
    VideoDownloadCallback callback;
    int retryCount = 0;
};

class VideoResourceManager : public Qor::SingletonMonoBehaviour<VideoResourceManager> {
public:
    // Set per scene object (before the component is created).
    std::shared_ptr<VideoSettings> videoSettings;
    int maxCachedVideos = 3;
    bool preloadVideos = true;
    bool autoCleanup = true;
    float cleanupInterval = 60.0f;  // seconds; idle means not handed out for twice this
    bool useRenderTexturePool = true;
    int poolSize = 3;
    int maxConcurrentDownloads = 2;
    float downloadTimeout = 30.0f;  // seconds, whole ones reach the request
    int maxRetryCount = 3;
    bool showDebugInfo = false;

    // The id's player (the same one for every call), made on `target` (none: a new object
    // "VideoPlayer_<id>"); null for an id without a config.
    Host::VideoPlayer* GetVideoPlayer(std::string_view videoId, Host::GameObject* target = nullptr);
    // Caches the id's config without a player.
    void PreloadVideo(std::string_view videoId);
    // Stops the player, returns its texture and destroys its object.
    void ReleaseVideo(std::string_view videoId);
    // Queues a download of `url` into "<persistent>/Videos/<id>.mp4"; `callback` is called once.
    void DownloadVideo(std::string_view videoId, std::string url, VideoDownloadCallback callback);
    // A render texture of `size` (owned by the manager; give it back with ReturnRenderTexture).
    Host::RenderTexture* GetRenderTexture(Host::Vector2Int size);
    // Takes back a pooled texture; any other is left alone.
    void ReturnRenderTexture(Host::RenderTexture* texture);
    void ClearAll();
    const std::shared_ptr<VideoSettings>& GetVideoSettings();
    void SetVideoSettings(std::shared_ptr<VideoSettings> settings);

    // True for an id a download may use as a file name.
    static bool IsSafeVideoId(std::string_view videoId);

    // For tests and tools.
    const VideoCache* CachedVideo(std::string_view videoId) const;
    std::size_t CachedCount() const { return videoCache.size(); }
    std::size_t FreeTextureCount() const { return renderTexturePool.size(); }
    std::size_t UsedTextureCount() const { return usedRenderTextures.size(); }
    int CurrentDownloadCount() const { return currentDownloadCount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Host::RenderTexture> NewTexture(Host::Vector2Int size) const;
    void ConfigurePlayer(Host::VideoPlayer* player, const VideoConfig& config);
    void EnforceCacheLimit();
    void RunQueue();
    Host::Routine Download(DownloadRequest request);
    Host::Routine CleanupRoutine();
    std::vector<VideoCache>::iterator Find(std::string_view videoId);
    void Debug(const std::string& line) const;

    std::vector<VideoCache> videoCache;  // in insertion order
    std::deque<std::shared_ptr<Host::RenderTexture>> renderTexturePool;
    std::vector<std::shared_ptr<Host::RenderTexture>> usedRenderTextures;
    // Textures handed out beyond the pool, kept alive here but never taken back.
    std::vector<std::shared_ptr<Host::RenderTexture>> untrackedTextures_;
    std::deque<DownloadRequest> downloadQueue;
    int currentDownloadCount = 0;
    Host::RoutineHandle cleanup_;
};
