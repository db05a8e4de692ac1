#include "core/Runtime/Utils/TrackMgr.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

const Host::TypeRegistration TrackAssetList::reflection_ =
    Host::RegisterType<TrackAssetList>("Qor.TrackAssetList")
        .Base<Host::DataAsset>()
        .Field("directory", &TrackAssetList::directory)
        .Field("assets", &TrackAssetList::assets);

bool TrackAssetList::Contains(std::string_view assetPath) const {
    return std::find(assets.begin(), assets.end(), assetPath) != assets.end();
}

void TrackMgr::Init(std::string_view trackAssetListPath) {
    m_TrackAssetList = ResourceMgr::LoadResource<TrackAssetList>(trackAssetListPath);
    D::Assert(m_TrackAssetList != nullptr,
              "[TrackMgr] Failed to load track asset list: " + std::string(trackAssetListPath));
    LoadTrackResource();
}

void TrackMgr::LoadTrackResource() {
    m_Tracks.clear();
    if (!m_TrackAssetList || m_TrackAssetList->assets.empty()) return;
    for (const std::string& path : m_TrackAssetList->assets) {
        std::shared_ptr<TrackInfo> track = ResourceMgr::LoadResource<TrackInfo>(path);
        D::Assert(track != nullptr, "[TrackMgr] Failed to load track : " + path);
        if (track) m_Tracks[track->name()] = std::move(track);
    }
}

void TrackMgr::ReloadTrackResource() { LoadTrackResource(); }

void TrackMgr::DeInit() {
    m_TrackAssetList.reset();
    m_Tracks.clear();
}

std::shared_ptr<TrackInfo> TrackMgr::GetTrack(std::string_view name) {
    auto it = m_Tracks.find(std::string(name));
    return it == m_Tracks.end() ? nullptr : it->second;
}

}  // namespace Qor
