// Game::Data::ScenePreloadData: a scene's preload list, a packaged data asset
// ("Game.Data.ScenePreloadData"): the object templates whose pools are warmed with their warm
// counts, and the materials, textures, audio clips, sprites and other assets walked before the
// scene is played. Any list may be missing or hold empty entries (a missing list reads as an
// empty one). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/assets/Template.h"
#include "host/audio/AudioClip.h"
#include "host/render/Material.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"

namespace Game::Data {

class ScenePreloadData : public Host::DataAsset {
public:
    std::string sceneName;
    std::string description;
    std::vector<std::shared_ptr<Host::Template>> prefabs;
    std::vector<int> prefabWarmCounts;
    std::vector<std::shared_ptr<Host::Material>> materials;
    std::vector<std::shared_ptr<Host::Texture2D>> textures;
    std::vector<std::shared_ptr<Host::AudioClip>> audioClips;
    std::vector<std::shared_ptr<Host::Sprite>> sprites;
    std::vector<std::shared_ptr<Host::Asset>> otherAssets;
    int totalAssetCount = 0;
    std::string lastUpdateTime;

    // The entries of the six lists, empty ones included.
    int TotalAssetCount() const;
    // The warm count of template `prefabIndex`: its own when it has one of 1 or more, else `defaultCount`.
    int GetPrefabWarmCount(int prefabIndex, int defaultCount) const;
    // False (a warning) without a scene name; warns of mismatched warm counts and empty entries.
    bool Validate() const;
    // Stores the total and the local time ("yyyy-MM-dd HH:mm:ss"); the authoring side calls it.
    void UpdateStatistics();
    void OnValidate() { UpdateStatistics(); }
};

}  // namespace Game::Data
