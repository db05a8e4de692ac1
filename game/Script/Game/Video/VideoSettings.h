// VideoSettings and VideoConfig: the videos a scene can ask the video manager for (a settings
// data asset, "VideoSettings" in the resources folder), one record per video id with where its
// file lives and how large its picture is drawn. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"

enum class VideoSourceType { StreamingAssets = 0, RemoteUrl = 1, PersistentData = 2, Resources = 3 };
HOST_ENUM_NAMES(VideoSourceType, StreamingAssets, RemoteUrl, PersistentData, Resources);
enum class VideoQuality { Low = 0, Medium = 1, High = 2, Ultra = 3 };
HOST_ENUM_NAMES(VideoQuality, Low, Medium, High, Ultra);

// One video. The fields the manager does not read are carried for the objects that play it.
struct VideoConfig {
    std::string videoId;
    std::string sceneName;
    std::string description;
    VideoSourceType sourceType = VideoSourceType::StreamingAssets;
    std::string fileName;  // under the folder "Videos"
    std::string remoteUrl;
    std::shared_ptr<Host::Sprite> fallbackSprite;
    bool autoPlay = true;
    bool loop = true;
    float playbackSpeed = 1.0f;
    bool skipFirstFrame = false;
    int renderTextureWidth = 1280;
    int renderTextureHeight = 720;
    bool autoFitScreen = true;
    bool enableFadeIn = true;
    float fadeInDuration = 1.0f;
    bool enableFadeOut = false;
    float fadeOutDuration = 1.0f;
    VideoQuality quality = VideoQuality::Medium;
    float bufferDuration = 2.0f;
    int maxDroppedFrames = 5;

    // The URL the player opens: the packaged or persistent file, or the remote URL; "" for
    // Resources.
    std::string GetVideoPath() const;
    // Packaged and remote videos are taken to exist; the others are looked for on disk.
    bool IsVideoExists() const;
    // The base size scaled by the quality (Low halves, High x 3 / 2, Ultra doubles).
    Host::Vector2Int GetRenderTextureSize() const;
};

class VideoSettings : public Host::DataAsset {
public:
    std::vector<VideoConfig> videoConfigs;
    bool defaultUseHardwareDecoding = true;
    bool defaultMute = true;
    float defaultVolume = 0.5f;
    int lowMemoryThreshold = 2048;  // MB
    bool enablePerformanceAdaptation = true;

    // The first config of the id (or scene), or null.
    const VideoConfig* GetVideoConfigById(std::string_view videoId) const;
    const VideoConfig* GetVideoConfigByScene(std::string_view sceneName) const;

    HOST_REFLECTED;
};

// The packaged folder joined with "Videos" and `fileName`, any "jar:file://" taken out.
std::string PackagedVideoPath(std::string_view fileName);
