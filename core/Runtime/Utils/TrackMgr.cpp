/*
 * Keeps one set of loaded tracks per running host and hands them out by asset name. Init loads the
 * list asset and then the tracks it names; a reload walks the same list again without loading the
 * list itself anew. The list and the tracks live together in one host-bound record, and each call
 * gives up quietly when that record is not there.
 */
#include "core/Runtime/Utils/TrackMgr.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

const Host::TypeRegistration TrackAssetList::reflection_ = Host::RegisterType<TrackAssetList>("Qor.TrackAssetList")
                                                               .Base<Host::DataAsset>()
                                                               .Field("directory", &TrackAssetList::directory)
                                                               .Field("assets", &TrackAssetList::assets);

// Compares whole paths exactly, including case, with a linear search.
bool TrackAssetList::Contains(std::string_view assetPath) const {
    return std::find(assets.begin(), assets.end(), assetPath) != assets.end();
}

namespace {
// One host's list and the tracks loaded from it.
struct TrackRun {
    explicit TrackRun(Host::EngineContext&) {}
    std::unordered_map<std::string, std::shared_ptr<TrackInfo>> m_Tracks;
    std::shared_ptr<TrackAssetList> m_TrackAssetList;
};
Host::EngineLocal<TrackRun> g_run;
}  // namespace

void TrackMgr::Init(std::string_view trackAssetListPath) {
    HOST_MAIN_THREAD_ONLY("TrackMgr::Init");
    TrackRun* run = g_run.Get();
    if (!run) return;
    run->m_TrackAssetList = ResourceMgr::LoadResource<TrackAssetList>(trackAssetListPath);
    // Loading goes on after a failed assertion that returns: the next call accepts a null list and
    // leaves the registry empty.
    D::Assert(run->m_TrackAssetList != nullptr,
              "[TrackMgr] Failed to load track asset list: " + std::string(trackAssetListPath));
    LoadTrackResource();
}

void TrackMgr::LoadTrackResource() {
    HOST_MAIN_THREAD_ONLY("TrackMgr::LoadTrackResource");
    TrackRun* run = g_run.Peek();
    if (!run) return;
    // Clearing comes before the list check, so a missing or empty list also drops the tracks of an
    // earlier load.
    run->m_Tracks.clear();
    if (!run->m_TrackAssetList || run->m_TrackAssetList->assets.empty()) return;
    for (const std::string& path : run->m_TrackAssetList->assets) {
        std::shared_ptr<TrackInfo> track = ResourceMgr::LoadResource<TrackInfo>(path);
        D::Assert(track != nullptr, "[TrackMgr] Failed to load track : " + path);
        // The key is the asset's name, not its path. std::move is only a cast here; the pointer is
        // emptied inside the assignment, after name() was read.
        if (track) run->m_Tracks[track->name()] = std::move(track);
    }
}

void TrackMgr::ReloadTrackResource() {
    HOST_MAIN_THREAD_ONLY("TrackMgr::ReloadTrackResource");
    LoadTrackResource();
}

void TrackMgr::DeInit() {
    HOST_MAIN_THREAD_ONLY("TrackMgr::DeInit");
    TrackRun* run = g_run.Peek();
    if (!run) return;
    // With the list gone, a later reload finds nothing to load until Init runs again.
    run->m_TrackAssetList.reset();
    run->m_Tracks.clear();
}

// The caller shares ownership, so a track it holds survives a reload or DeInit.
std::shared_ptr<TrackInfo> TrackMgr::GetTrack(std::string_view name) {
    HOST_MAIN_THREAD_ONLY("TrackMgr::GetTrack");
    const TrackRun* run = g_run.Peek();
    if (!run) return nullptr;
    auto it = run->m_Tracks.find(std::string(name));
    return it == run->m_Tracks.end() ? nullptr : it->second;
}

}  // namespace Qor
