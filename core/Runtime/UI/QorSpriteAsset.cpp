/*
 * Registers the sprite pack types for reflection, resolves a pack's texture on first use, and
 * finds or renumbers its sprite groups. Lookups go from a frame name to the Tag of the group that
 * holds it, and renumbering replaces those same Tags.
 */
#include "core/Runtime/UI/QorSpriteAsset.h"

#include <cstdio>

#include "resources/Runtime/Asset/MultipleSprite.h"

namespace Qor::UI {

// The registered names are separate strings, so renaming a member does not rename its field.
const Host::TypeRegistration SpriteInfor::reflection_ = Host::RegisterType<SpriteInfor>("Qor.UI.SpriteInfor")
                                                            .Field("Id", &SpriteInfor::Id)
                                                            .Field("Name", &SpriteInfor::Name)
                                                            .Field("Pivot", &SpriteInfor::Pivot)
                                                            .Field("Rect", &SpriteInfor::Rect)
                                                            .Field("Sprite", &SpriteInfor::Sprite)
                                                            .Field("Tag", &SpriteInfor::Tag)
                                                            .Field("Uv", &SpriteInfor::Uv);

const Host::TypeRegistration SpriteInforGroup::reflection_ =
    Host::RegisterType<SpriteInforGroup>("Qor.UI.SpriteInforGroup")
        .Field("Tag", &SpriteInforGroup::Tag)
        .Field("ListSpriteInfor", &SpriteInforGroup::ListSpriteInfor)
        .Field("Width", &SpriteInforGroup::Width)
        .Field("Size", &SpriteInforGroup::Size)
        .Field("YOffset", &SpriteInforGroup::YOffset)
        .Field("XOffset", &SpriteInforGroup::XOffset);

const Host::TypeRegistration QorSpriteAsset::reflection_ =
    Host::RegisterType<QorSpriteAsset>("Qor.UI.QorSpriteAsset")
        .Base<Host::DataAsset>()
        .Field("id", &QorSpriteAsset::id)
        .Field("isStatic", &QorSpriteAsset::isStatic)
        .Field("texSource", &QorSpriteAsset::texSource)
        .Field("listSpriteGroup", &QorSpriteAsset::listSpriteGroup);

// The match is exact and covers every frame, so the name of a frame that is not the first also
// finds the group.
bool SpriteInforGroup::ContainsSprite(std::string_view name) const {
    for (const SpriteInfor& frame : ListSpriteInfor)
        if (frame.Name == name) return true;
    return false;
}

std::shared_ptr<Host::Texture> QorSpriteAsset::TexSource() {
    // A texture given through SetTexSource also ends the search here, and the reference is then
    // not resolved.
    if (_textureSource) return _textureSource;
    // Bundled packs reference a sprite sheet; plain assets the texture itself.
    if (ResourceMgr::LoadType() != ResourceManagement::AssetType::LocalAsset) {
        if (auto sheet = texSource.Resolve<ResourceManagement::MultipleSprite>()) _textureSource = sheet->texture();
    } else {
        _textureSource = texSource.Resolve<Host::Texture>();
    }
    // A failed load leaves the member null, so the next call tries again.
    return _textureSource;
}

bool QorSpriteAsset::TryFindTagBySpriteName(std::string_view spriteName, std::string& tag) const {
    // Cleared up front, so a caller reusing its string does not keep an old tag after a miss.
    tag.clear();
    // When two groups hold the same frame name, the earlier one in the list wins.
    for (const SpriteInforGroup& group : listSpriteGroup) {
        if (!group.ContainsSprite(spriteName)) continue;
        tag = group.Tag;
        return true;
    }
    return false;
}

// The digits are decimal despite the name: the tenth group becomes "10". Tags copied out by an
// earlier TryFindTagBySpriteName are not updated.
void QorSpriteAsset::ConvertHexadecimalTag() {
    for (std::size_t i = 0; i < listSpriteGroup.size(); ++i) {
        // Room for the 20 digits of the largest 64-bit number and the terminator.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%02zu", i + 1);
        listSpriteGroup[i].Tag = digits;
    }
}

}  // namespace Qor::UI
