/*
 * Describes the videos to the reflection system and answers what the player set-up asks of a
 * config: where the video is, whether it can be expected to exist and how large its render texture
 * should be. VideoSettings finds a config by id or scene in its list, and the config then works
 * out path and size from its own fields. Nothing is cached, so each call reflects the fields as
 * they stand.
 */
#include "game/Script/Game/Video/VideoSettings.h"

#include <filesystem>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Video/VideoPatchNumbers.h"
#include "host/storage/Folders.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::EnumRegistration kSourceType = Host::RegisterEnum<VideoSourceType>("VideoSourceType");
const Host::EnumRegistration kQuality = Host::RegisterEnum<VideoQuality>("VideoQuality");
// Registration happens as these constants are initialised, without a call from elsewhere. A field
// added to VideoConfig stays unknown to reflection until it is listed here.
const Host::TypeRegistration kConfig = Host::RegisterType<VideoConfig>("VideoConfig")
                                           .Field("videoId", &VideoConfig::videoId)
                                           .Field("sceneName", &VideoConfig::sceneName)
                                           .Field("description", &VideoConfig::description)
                                           .Field("sourceType", &VideoConfig::sourceType)
                                           .Field("fileName", &VideoConfig::fileName)
                                           .Field("remoteUrl", &VideoConfig::remoteUrl)
                                           .Field("fallbackSprite", &VideoConfig::fallbackSprite)
                                           .Field("autoPlay", &VideoConfig::autoPlay)
                                           .Field("loop", &VideoConfig::loop)
                                           .Field("playbackSpeed", &VideoConfig::playbackSpeed)
                                           .Field("skipFirstFrame", &VideoConfig::skipFirstFrame)
                                           .Field("renderTextureWidth", &VideoConfig::renderTextureWidth)
                                           .Field("renderTextureHeight", &VideoConfig::renderTextureHeight)
                                           .Field("autoFitScreen", &VideoConfig::autoFitScreen)
                                           .Field("enableFadeIn", &VideoConfig::enableFadeIn)
                                           .Field("fadeInDuration", &VideoConfig::fadeInDuration)
                                           .Field("enableFadeOut", &VideoConfig::enableFadeOut)
                                           .Field("fadeOutDuration", &VideoConfig::fadeOutDuration)
                                           .Field("quality", &VideoConfig::quality)
                                           .Field("bufferDuration", &VideoConfig::bufferDuration)
                                           .Field("maxDroppedFrames", &VideoConfig::maxDroppedFrames);

// The search resumes where the text was cut, so back-to-back matches go too: taking "ab" out of
// "xababy" leaves "xaby", then "xy". `what` must not be empty, as an empty match is found again
// without end.
void EraseAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// Joined as text, so that a URL-shaped folder ("jar:file://...") keeps its form until the prefix
// is taken out.
std::string Joined(const std::string& folder, std::string_view fileName) {
    std::string path = folder;
    // The slash is added only where it is missing: "/data" and "/data/" both give
    // "/data/Videos/intro.mp4" for "intro.mp4". An empty folder gives the relative
    // "Videos/intro.mp4".
    if (!path.empty() && path.back() != '/') path += '/';
    path += "Videos/";
    path += fileName;
    return path;
}
}  // namespace

const Host::TypeRegistration VideoSettings::reflection_ =
    Host::RegisterType<VideoSettings>("VideoSettings")
        .Base<Host::DataAsset>()
        .Field("videoConfigs", &VideoSettings::videoConfigs)
        .Field("defaultUseHardwareDecoding", &VideoSettings::defaultUseHardwareDecoding)
        .Field("defaultMute", &VideoSettings::defaultMute)
        .Field("defaultVolume", &VideoSettings::defaultVolume)
        .Field("lowMemoryThreshold", &VideoSettings::lowMemoryThreshold)
        .Field("enablePerformanceAdaptation", &VideoSettings::enablePerformanceAdaptation);

std::string PackagedVideoPath(std::string_view fileName) {
    std::string path = Joined(Host::Folders::Packaged(), fileName);
    // An archive path of the packaged folder becomes a plain file path.
    EraseAll(path, "jar:file://");
    return path;
}

// A remote config returns its URL untouched and ignores fileName. A sourceType outside the three
// cases gives an empty path, which IsVideoExists reports as missing.
std::string VideoConfig::GetVideoPath() const {
    BRASK_PATCH_HOOK(PatchNo::VideoConfig_GetVideoPath, std::string, videoId);
    switch (sourceType) {
        case VideoSourceType::StreamingAssets: return PackagedVideoPath(fileName);
        case VideoSourceType::RemoteUrl: return remoteUrl;
        case VideoSourceType::PersistentData: return Joined(Host::Folders::Persistent(), fileName);
        default: return "";
    }
}

bool VideoConfig::IsVideoExists() const {
    BRASK_PATCH_HOOK(PatchNo::VideoConfig_IsVideoExists, bool, videoId);
    // Remote and packaged videos are taken to exist without a look, so true is no proof that they
    // will open. Only the remaining sources are checked on disk.
    if (sourceType == VideoSourceType::RemoteUrl || sourceType == VideoSourceType::StreamingAssets) return true;
    const std::string path = GetVideoPath();
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

Host::Vector2Int VideoConfig::GetRenderTextureSize() const {
    BRASK_PATCH_HOOK(PatchNo::VideoConfig_GetRenderTextureSize, Host::Vector2Int, videoId);
    const int w = renderTextureWidth;
    const int h = renderTextureHeight;
    switch (quality) {
        case VideoQuality::Low: return {w / 2, h / 2};
        // Multiplying before dividing matters in whole numbers, since 3 / 2 alone would be 1. A
        // config of 1280 by 720 becomes 1920 by 1080 here, 640 by 360 at Low and 2560 by 1440 at
        // Ultra; odd results round down.
        case VideoQuality::High: return {w * 3 / 2, h * 3 / 2};
        case VideoQuality::Ultra: return {w * 2, h * 2};
        default: return {w, h};
    }
}

// The match is exact and case-sensitive, and the first of duplicate ids wins. The pointer leads
// into videoConfigs, so it lasts only until that list changes or the settings go;
// VideoResourceManager copies the config for its cache.
const VideoConfig* VideoSettings::GetVideoConfigById(std::string_view videoId) const {
    BRASK_PATCH_HOOK(PatchNo::VideoSettings_GetVideoConfigById, const VideoConfig*, videoId);
    for (const VideoConfig& c : videoConfigs)
        if (c.videoId == videoId) return &c;
    return nullptr;
}

// Several configs may name the same scene; the earliest in the list is returned, so their order
// decides. The pointer has the same short life as the one from GetVideoConfigById.
const VideoConfig* VideoSettings::GetVideoConfigByScene(std::string_view sceneName) const {
    BRASK_PATCH_HOOK(PatchNo::VideoSettings_GetVideoConfigByScene, const VideoConfig*, sceneName);
    for (const VideoConfig& c : videoConfigs)
        if (c.sceneName == sceneName) return &c;
    return nullptr;
}
