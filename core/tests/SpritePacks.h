// Sprite packs for the rich-text tests, made in tests/SpritePackTest.cpp: the pack's header (with
// the resource references) cannot meet the host's text class in one file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Runtime/UI/SpriteInforGroup.h"

namespace Host {
class Transform;
}
namespace Qor::UI {
class QorSpriteAsset;
class QorTextManager;
}  // namespace Qor::UI

namespace Qor::UI::Testing {

// A group of `frames` frames named tag + "_" + index, each with the corners' coordinates.
SpriteInforGroup Group(const std::string& tag, int frames = 1, float size = 24, float width = 1);
std::shared_ptr<QorSpriteAsset> Pack(int id, std::vector<SpriteInforGroup> groups);
// A manager of 1000 x 500 under `parent` with one graphic per pack, its packs registered.
QorTextManager* MakeManager(Host::Transform* parent, const std::vector<std::shared_ptr<QorSpriteAsset>>& packs);

}  // namespace Qor::UI::Testing
