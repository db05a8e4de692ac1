/*
 * Counts, checks and stamps the lists of a preload asset. GetPrefabWarmCount() pairs a template
 * with its warm count by position, and Validate() fails the asset only for a missing scene name,
 * reporting its other findings as warnings. UpdateStatistics() writes the total and time into
 * stored fields, so the stored total is a snapshot that may lag behind the lists, while
 * TotalAssetCount() counts them afresh.
 */
#include "game/Script/Game/Data/ScenePreloadData.h"

#include <chrono>
#include <ctime>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ScenePreloadDataPatchNumbers.h"
#include "host/reflect/TypeRegistration.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::Data {

namespace {
const Host::TypeRegistration kPreloadData = Host::RegisterType<ScenePreloadData>("Game.Data.ScenePreloadData")
                                                .Base<Host::DataAsset>()
                                                .Field("sceneName", &ScenePreloadData::sceneName)
                                                .Field("description", &ScenePreloadData::description)
                                                .Field("prefabs", &ScenePreloadData::prefabs)
                                                .Field("prefabWarmCounts", &ScenePreloadData::prefabWarmCounts)
                                                .Field("materials", &ScenePreloadData::materials)
                                                .Field("textures", &ScenePreloadData::textures)
                                                .Field("audioClips", &ScenePreloadData::audioClips)
                                                .Field("sprites", &ScenePreloadData::sprites)
                                                .Field("otherAssets", &ScenePreloadData::otherAssets)
                                                .Field("totalAssetCount", &ScenePreloadData::totalAssetCount)
                                                .Field("lastUpdateTime", &ScenePreloadData::lastUpdateTime);

template <typename List>
int EmptyEntries(const List& list) {
    int n = 0;
    // The negated test adds 1 for an entry that is null or destroyed and 0 for a live one.
    for (const auto& entry : list) n += !Host::IsAlive(entry.get());
    return n;
}
}  // namespace

int ScenePreloadData::TotalAssetCount() const {
    BRASK_PATCH_HOOK(PatchNo::ScenePreloadData_TotalAssetCount, int);
    return static_cast<int>(prefabs.size() + materials.size() + textures.size() + audioClips.size() + sprites.size() +
                            otherAssets.size());
}

int ScenePreloadData::GetPrefabWarmCount(int prefabIndex, int defaultCount) const {
    BRASK_PATCH_HOOK(PatchNo::ScenePreloadData_GetPrefabWarmCount, int, prefabIndex, defaultCount);
    // With counts {4, 0} and a default of 2, index 0 gives 4, while indices 1, 2 and -1 all give
    // 2. The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (prefabIndex >= 0 && prefabIndex < static_cast<int>(prefabWarmCounts.size()) &&
        prefabWarmCounts[static_cast<std::size_t>(prefabIndex)] >= 1)
        return prefabWarmCounts[static_cast<std::size_t>(prefabIndex)];
    return defaultCount;
}

bool ScenePreloadData::Validate() const {
    BRASK_PATCH_HOOK(PatchNo::ScenePreloadData_Validate, bool);
    // This returns before the lists are looked at, so an asset without a scene name gets just this
    // one warning.
    if (sceneName.empty()) {
        Qor::D::Warning("[ScenePreloadData] 场景名称不能为空: " + name());
        return false;
    }
    // A list missing from the file reads as empty: only two lists both given can disagree.
    if (!prefabWarmCounts.empty() && !prefabs.empty() && prefabWarmCounts.size() != prefabs.size())
        Qor::D::Warning("[ScenePreloadData] 预制体预热数量配置与预制体数量不匹配: " + name());
    const int empty = EmptyEntries(prefabs) + EmptyEntries(materials) + EmptyEntries(textures) +
                      EmptyEntries(audioClips) + EmptyEntries(sprites);
    if (empty >= 1) Qor::D::Warning("[ScenePreloadData] 发现 {0} 个空引用，请重新导出: {1}", empty, name());
    return true;
}

void ScenePreloadData::UpdateStatistics() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ScenePreloadData_UpdateStatistics);
    totalAssetCount = TotalAssetCount();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's own struct instead of the static buffer that localtime
    // shares.
    localtime_r(&now, &local);
    // The format yields 19 characters for a four-digit year, plus the terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    lastUpdateTime = text;
}

}  // namespace Game::Data
