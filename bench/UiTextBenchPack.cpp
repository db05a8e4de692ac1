// The emoji pack of the chat-line benchmark, made apart: the pack's header (resource references)
// cannot meet the host's text class in one file.
#include <memory>
#include <string>
#include <vector>

#include "core/Runtime/UI/QorSpriteAsset.h"

namespace Bench {

std::shared_ptr<Qor::UI::QorSpriteAsset> EmojiPack(const std::vector<std::string>& tags) {
    auto pack = std::make_shared<Qor::UI::QorSpriteAsset>();
    pack->id = 0;
    for (const std::string& tag : tags) {
        Qor::UI::SpriteInforGroup group;
        group.Tag = tag;
        Qor::UI::SpriteInfor frame;
        frame.Name = tag;
        frame.Uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        group.ListSpriteInfor.push_back(frame);
        pack->listSpriteGroup.push_back(group);
    }
    return pack;
}

}  // namespace Bench
