// Qor::TrackMgr: the registry of movement tracks by asset name, filled from a track list asset
// (a later track of the same name replaces an earlier one). The registry belongs to the running host;
// without one, loading does nothing and no track is found. Main thread.
#pragma once

#include <memory>
#include <string_view>

#include "core/Runtime/Utils/TrackAssetList.h"
#include "core/Runtime/Utils/TrackInfo.h"

namespace Qor {

class TrackMgr {
public:
    // Loads the list at the path and registers its tracks; without a list the registry stays empty.
    static void Init(std::string_view trackAssetListPath);
    static void LoadTrackResource();
    static void ReloadTrackResource();
    static void Reload() {}
    static void DeInit();
    static std::shared_ptr<TrackInfo> GetTrack(std::string_view name);
};

}  // namespace Qor
