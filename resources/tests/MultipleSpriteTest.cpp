/*
 * Builds one sprite sheet from a mixed list of loaded objects, then looks its sprites up, copies
 * them out and replaces them. The steps share that sheet, so the lookup after Init depends on what
 * Create put there first.
 */
#include <gtest/gtest.h>

#include "host/assets/TextAsset.h"
#include "host/testing/HostFixture.h"
#include "resources/Runtime/Asset/MultipleSprite.h"

namespace {

using Qor::ResourceManagement::MultipleSprite;

class MultipleSpriteTest : public Host::Testing::HostFixture {};

std::shared_ptr<Host::Sprite> NamedSprite(const std::shared_ptr<Host::Texture2D>& texture, const std::string& name,
                                          float x) {
    auto sprite = Host::Sprite::Create(texture, Host::Rect{x, 0, 8, 8});
    sprite->SetName(name);
    return sprite;
}

TEST_F(MultipleSpriteTest, TheSheetKeepsTheFirstSpriteOfANameAndTheFirstTexture) {
    auto sheetTexture = std::make_shared<Host::Texture2D>(64, 64);
    auto otherTexture = std::make_shared<Host::Texture2D>(16, 16);
    auto coin = NamedSprite(sheetTexture, "coin", 0);
    auto coinAgain = NamedSprite(sheetTexture, "coin", 8);
    auto gem = NamedSprite(sheetTexture, "gem", 16);
    // Order matters here: `coin` precedes `coinAgain` and `sheetTexture` precedes `otherTexture`,
    // so the first of each wins. The text asset and the null entry must be passed over without
    // ending the scan, as `gem` comes after both kinds of extra.
    const std::vector<std::shared_ptr<Host::Asset>> objects = {
        coin, sheetTexture, coinAgain, std::make_shared<Host::TextAsset>(), otherTexture, gem, nullptr};

    const auto sheet = MultipleSprite::Create(&objects);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->texture(), sheetTexture);
    EXPECT_EQ(sheet->GetSprite("coin"), coin);
    EXPECT_EQ(sheet->GetSprite("gem"), gem);
    // Names are matched by case, and an unknown name gives null instead of throwing.
    EXPECT_EQ(sheet->GetSprite("Coin"), nullptr);
    EXPECT_EQ(sheet->GetSprite("missing"), nullptr);
    EXPECT_EQ(sheet->GetAllSprites(), (std::vector<std::shared_ptr<Host::Sprite>>{coin, gem}));

    // The list starts with an entry to show that the call replaces its contents: {coinAgain}
    // becomes {coin, gem}, not three sprites.
    std::vector<std::shared_ptr<Host::Sprite>> list = {coinAgain};
    sheet->GetAllSprites(&list);
    EXPECT_EQ(list, (std::vector<std::shared_ptr<Host::Sprite>>{coin, gem}));
    EXPECT_THROW(sheet->GetAllSprites(nullptr), std::invalid_argument);

    // A new list replaces the sprites.
    sheet->Init({gem});
    EXPECT_EQ(sheet->GetSprite("coin"), nullptr);
    EXPECT_EQ(MultipleSprite::Create(nullptr), nullptr);
}

}  // namespace
