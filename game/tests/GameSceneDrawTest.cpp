// The packaged game scene drawn offscreen by the GPU renderer: the hero in his colours where the
// camera looks, the ground around him, an enemy of each kind placed before him in its own colours
// and an enemy's hit flash while it lasts, the last wave's giants and mages about him, the HUD's
// bars where the canvas puts them (also on a wide phone's screen with a notch), and the views on
// their panels; and the title scene with its title over its clip. Colours are told apart by their
// shade (each channel over the brightest), so that light and shadow do not change them; no image
// files are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/ItemDropController.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Map/NavigationManager.h"
#include "game/Script/Game/Marker/NavigationArrow.h"
#include "game/Script/Game/UI/DamageText_Scavenge.h"
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicator.h"
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicatorSystem.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Video/LoginVideoBackground.h"
#include "game/tests/GameSceneFixture.h"
#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/effects/Random.h"
#include "host/gpu/GpuRenderer.h"
#include "host/gpu/OffscreenContext.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/RenderTexture.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/scene/Instantiate.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Shade {
    float r = 0, g = 0, b = 0;
};

Shade ShadeOf(float r, float g, float b) {
    const float top = std::max({r, g, b, 1e-3f});
    return {r / top, g / top, b / top};
}
Shade ShadeOf(Host::Color c) {
    return ShadeOf(c.r, c.g, c.b);
}
Shade ShadeOf(Host::Color32 c) {
    return ShadeOf(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
}
bool Alike(Shade a, Shade b) {
    return std::fabs(a.r - b.r) < 0.12f && std::fabs(a.g - b.g) < 0.12f && std::fabs(a.b - b.b) < 0.12f;
}

// The colour of a packaged material.
Host::Color MaterialColour(const std::string& name) {
    const auto m = Host::Resources::Load<Host::Material>("Materials/" + name);
    EXPECT_NE(m, nullptr) << name;
    return m ? m->color() : Host::Color::black();
}

class GameSceneDrawTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Mesa's software driver on the calling thread and without a disk cache (see GpuFixture).
        ::setenv("LP_NUM_THREADS", "0", 0);
        ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        Host::Screen::SetResolution(width_, height_, false);
        // The same draws of chance in every run and order: where a wave's monsters stand and how a
        // hit jitters come from them.
        Host::Random::InitState(7);
        std::string error;
        context_ = Host::OffscreenContext::Create(width_, height_, error);
        ASSERT_NE(context_, nullptr) << error;
        renderer_ = std::make_unique<Host::GpuRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
        GameSceneFixture::TearDown();
    }

    Host::FramePixels Draw() {
        renderer_->Draw(world(), width_, height_, context_->framebuffer());
        return renderer_->ReadPixels();
    }

    // The frame's pixel where the main camera shows the world point (x from the left, y from the top).
    void Project(Host::Vector3 at, int& x, int& y) const {
        const Host::Vector3 s = Host::Camera::main()->WorldToScreenPoint(at);
        x = static_cast<int>(s.x);
        y = height_ - 1 - static_cast<int>(s.y);
    }
    // The pixels of the box of `radius` about (x, y) whose shade is that of `colour`.
    static int CountAlike(const Host::FramePixels& frame, int x, int y, int radius, Host::Color colour) {
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) n += Alike(ShadeOf(frame.At(x + dx, y + dy)), ShadeOf(colour));
        return n;
    }
    // The centre of a screen-space UI rectangle, as frame pixels.
    void Centre(const Host::RectTransform& rect, float across, int& x, int& y) const {
        const auto corners = rect.GetWorldCorners();
        x = static_cast<int>(corners[0].x + (corners[2].x - corners[0].x) * across);
        y = height_ - 1 - static_cast<int>((corners[0].y + corners[2].y) / 2);
    }

    Host::GpuRenderer& renderer() { return *renderer_; }

    PlayerBehaviour* Hero() {
        MapManager* map = MapManager::I();
        return map && map->player ? map->player.Get() : nullptr;
    }

    // The fill of the hero's health bar over his head.
    Host::RectTransform* HealthFillOf(const PlayerBehaviour& hero) {
        for (Host::Image* image : world().FindObjectsOfType<Host::Image>())
            if (image->gameObject()->name() == "Fill" && image->transform()->IsChildOf(hero.transform()))
                return dynamic_cast<Host::RectTransform*>(image->transform());
        return nullptr;
    }

    // Hurts an archer placed before the hero through the game's damage path and checks that its
    // hit flash shows where it stands for a moment, in the flash's colour, and not before or after.
    // `left` and `right` bound where on the frame the enemy must show (the safe area on a phone).
    void CheckAnEnemysHitFlash(int left, int right) {
        PlayGameScene(60);
        PlayerBehaviour* hero = Hero();
        ASSERT_NE(hero, nullptr);
        // The opening talk hidden for the moment: its panel may cover the enemy.
        if (Host::GameObject* talk = UIManager::I()->GetOpenView("Dialogue")) talk->SetActive(false);
        const auto prefab = Host::Resources::Load<Host::Template>("prefab/Enemy_2");
        ASSERT_NE(prefab, nullptr);
        Host::InstantiateOptions at;
        at.position = hero->transform()->position() + Host::Vector3{-3, 0, 2};
        Host::GameObject* enemy = Host::Instantiate(*prefab, at);
        ASSERT_NE(enemy, nullptr);
        // Named as a wave names its monsters: the feedback leaves out what lies under a copy's mark.
        enemy->SetName("Enemy_2_1");
        Step(2, 1.0f / 30);
        HitFeedback* feedback = enemy->GetComponent<HitFeedback>();
        ASSERT_NE(feedback, nullptr);
        const Host::Color flash = feedback->enemyFlashColor;
        ASSERT_FALSE(Alike(ShadeOf(flash), ShadeOf(MaterialColour("ArcherCoat")))) << "told apart from the coat";
        const auto flashAt = [&](const Host::FramePixels& frame, int& x, int& y) {
            Project(enemy->transform()->position() + Host::Vector3{0, 1.1f, 0}, x, y);
            return CountAlike(frame, x, y, 8, flash);
        };
        int x = 0, y = 0;
        const int before = flashAt(Draw(), x, y);
        EXPECT_GT(x, left);
        EXPECT_LT(x, right);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, height_);
        EXPECT_LT(before, 5) << "the flash's colour at " << x << ", " << y << " before the hit";

        Attribute* stats = enemy->GetComponent<Attribute>();
        ASSERT_NE(stats, nullptr);
        ASSERT_GT(stats->Health(), 1);
        stats->TakeDamage(1, hero->Unit());
        ASSERT_EQ(feedback->PlayCount(), 1) << "the hit plays the enemy's feedback";
        ASSERT_TRUE(feedback->IsPlaying()) << feedback->Renderers().size() << " renderers kept";
        Step(1, 1.0f / 30);
        EXPECT_GE(flashAt(Draw(), x, y), 30) << "the flash at " << x << ", " << y;
        EXPECT_GT(x, left);
        EXPECT_LT(x, right);
        // It lasts the freeze only.
        Step(10, 1.0f / 30);
        EXPECT_FALSE(feedback->IsPlaying());
        EXPECT_LT(flashAt(Draw(), x, y), 5) << "the flash over at " << x << ", " << y;
    }

    // The frame's size; a fixture of another screen sets it before SetUp.
    int width_ = kWidth;
    int height_ = kHeight;

private:
    std::unique_ptr<Host::OffscreenContext> context_;
    std::unique_ptr<Host::GpuRenderer> renderer_;
};

TEST_F(GameSceneDrawTest, TheHeroStandsInHisColoursAtTheCentreOfTheViewOnTheGround) {
    PlayGameScene(90);
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(Host::Camera::main(), nullptr);
    const Host::FramePixels frame = Draw();

    int x = 0, y = 0;
    Project(hero->transform()->position() + Host::Vector3{0, 1.1f, 0}, x, y);
    EXPECT_NEAR(x, kWidth / 2, kWidth / 10) << "the camera follows the hero";
    EXPECT_NEAR(y, kHeight / 2, kHeight / 8);
    EXPECT_GE(CountAlike(frame, x, y, 8, MaterialColour("HeroTunic")), 40) << "the hero's tunic at " << x << ", " << y;

    // Open ground beside him, in the shade of the meadow, and none of the tunic's there.
    Project(hero->transform()->position() + Host::Vector3{3, 0, -1.5f}, x, y);
    EXPECT_GE(CountAlike(frame, x, y, 4, MaterialColour("Meadow")), 70) << "the ground at " << x << ", " << y;
    EXPECT_EQ(CountAlike(frame, x, y, 4, MaterialColour("HeroTunic")), 0);
    // Instanced: every tree, rock and crate of a kind is one draw, so a frame takes few of them.
    EXPECT_LT(renderer().drawCalls(), 60) << renderer().drawCalls();
}

struct EnemyCase {
    const char* prefab;
    const char* coat;
};

class GameSceneEnemyDrawTest : public GameSceneDrawTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(GameSceneEnemyDrawTest, AnEnemyPlacedBeforeTheHeroShowsItsKindsColour) {
    PlayGameScene(60);
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const auto prefab = Host::Resources::Load<Host::Template>(GetParam().prefab);
    ASSERT_NE(prefab, nullptr);
    Host::InstantiateOptions at;
    at.position = hero->transform()->position() + Host::Vector3{-3, 0, 2};
    Host::GameObject* enemy = Host::Instantiate(*prefab, at);
    ASSERT_NE(enemy, nullptr);
    Step(1, 1.0f / 30);
    const Host::FramePixels frame = Draw();

    int x = 0, y = 0;
    Project(enemy->transform()->position() + Host::Vector3{0, 1.1f, 0}, x, y);
    EXPECT_GE(CountAlike(frame, x, y, 8, MaterialColour(GetParam().coat)), 30)
        << GetParam().prefab << " at " << x << ", " << y;
    // Each kind's coat is its own: none of the other kind's nor of the hero's tunic there.
    for (const char* other : {"SwordsmanCoat", "ArcherCoat", "GiantHide", "MageRobe", "HeroTunic"})
        if (std::string(other) != GetParam().coat) {
            EXPECT_LT(CountAlike(frame, x, y, 8, MaterialColour(other)), 5) << other;
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameSceneEnemyDrawTest,
                         ::testing::Values(EnemyCase{"prefab/Enemy_1", "SwordsmanCoat"},
                                           EnemyCase{"prefab/Enemy_2", "ArcherCoat"},
                                           EnemyCase{"prefab/Enemy_3", "GiantHide"},
                                           EnemyCase{"prefab/Enemy_4", "MageRobe"}));

TEST_F(GameSceneDrawTest, AnEnemyStruckBeforeTheHeroFlashesInItsHitColourForAMoment) {
    CheckAnEnemysHitFlash(0, kWidth);
}

// A felled tree's wood: its drop pops up in the world where the tree stood, drawn there, then flies
// on the screen to the HUD's wood icon, drawn on its way, and counts in when it arrives.
TEST_F(GameSceneDrawTest, AnItemDropPopsUpInTheWorldThenFliesToItsHudIconDrawnOnTheWay) {
    PlayGameScene(60);
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    if (Host::GameObject* talk = UIManager::I()->GetOpenView("Dialogue")) talk->SetActive(false);
    Step(1, 1.0f / 30);
    const Host::Vector3 at = hero->transform()->position() + Host::Vector3{2, 0, 1};
    const Host::FramePixels before = Draw();
    MapManager::I()->CreateItemDrops(at, Resource(Brask::GameEnum::ResourceId::Wood, 1), 1);
    const std::vector<ItemDropController*> drops = world().FindObjectsOfType<ItemDropController>();
    ASSERT_EQ(drops.size(), 1u);
    Host::GameObject* drop = drops[0]->gameObject();
    const Host::Ref<Host::GameObject> going(drop);
    auto* inWorld = drop->GetComponentInChildren<Host::SpriteRenderer>(true);
    auto* onScreen = drop->GetComponentInChildren<Host::Image>(true);
    ASSERT_TRUE(inWorld && onScreen);
    // The pixels of the box of `radius` about (x, y) that the drop changed.
    const auto changed = [&before](const Host::FramePixels& frame, int x, int y, int radius) {
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) n += frame.At(x + dx, y + dy) != before.At(x + dx, y + dy);
        return n;
    };
    Step(3, 1.0f / 30);
    ASSERT_TRUE(inWorld->gameObject()->activeInHierarchy()) << "the pop is in the world";
    int x = 0, y = 0;
    Project(drop->transform()->position(), x, y);
    EXPECT_GE(changed(Draw(), x, y, 12), 20) << "the drop drawn where it pops, at " << x << ", " << y;

    // Then on the screen, flying.
    bool flying = false;
    for (int frame = 0; frame < 120 && !flying; ++frame) {
        Step(1, 1.0f / 30);
        flying = onScreen->gameObject()->activeInHierarchy();
    }
    ASSERT_TRUE(flying) << "the drop turns into its screen icon";
    Step(3, 1.0f / 30);
    ASSERT_TRUE(Host::IsAlive(going)) << "still on its way";
    Centre(*static_cast<Host::RectTransform*>(onScreen->transform()), 0.5f, x, y);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, kWidth);
    EXPECT_GE(changed(Draw(), x, y, 12), 20) << "the icon drawn on its way, at " << x << ", " << y;
    for (int frame = 0; frame < 240 && Host::IsAlive(going); ++frame) Step(1, 1.0f / 30);
    EXPECT_FALSE(Host::IsAlive(going)) << "arrived";
}

// The pixels of the whole frame whose shade is that of `colour`.
int CountAlikeInFrame(const Host::FramePixels& frame, Host::Color colour) {
    int n = 0;
    for (const Host::Color32 c : frame.pixels) n += Alike(ShadeOf(c), ShadeOf(colour));
    return n;
}

TEST_F(GameSceneDrawTest, TheLastWaveBringsGiantsAndMagesInTheirColoursAboutTheHeroUnderHisHealthBar) {
    PlayGameScene(60);
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const Host::FramePixels before = Draw();
    // The third wave, brought before the hero (its spawn points eight units to either side and
    // eight on), spawning quickly and sent at him.
    MonsterSpawner* spawner = nullptr;
    for (MonsterSpawner* s : world().FindObjectsOfType<MonsterSpawner>(true))
        if (s->spawnerId == 70004) spawner = s;
    ASSERT_NE(spawner, nullptr) << "the third wave, switched off until its task comes";
    Host::GameObject* wave = spawner->gameObject();
    ASSERT_FALSE(wave->activeSelf());
    wave->transform()->SetPosition(hero->transform()->position() + Host::Vector3{0, 0, -4});
    spawner->spawnInterval = 0.05f;
    spawner->initialDelay = 0;
    spawner->defaultTarget = hero->transform();
    int giants = 0, mages = 0;
    spawner->OnMonsterSpawned.Add(this, [&](Host::GameObject* g) {
        giants += g->name().rfind("Enemy_3", 0) == 0;
        mages += g->name().rfind("Enemy_4", 0) == 0;
    });
    spawner->SetIsActive(true);
    wave->SetActive(true);
    for (int i = 0; i < 150 && !spawner->IsAllMonstersSpawned(); ++i) Step(1, 1.0f / 30);
    ASSERT_TRUE(spawner->IsAllMonstersSpawned()) << spawner->TotalMonstersSpawned();
    Step(30, 1.0f / 30);
    const Host::FramePixels frame = Draw();

    spawner->OnMonsterSpawned.RemoveAll(this);
    EXPECT_EQ(giants, 4);
    EXPECT_EQ(mages, 6);
    // Each kind's coat fills a good deal more of the frame than before the wave came.
    for (const char* coat : {"GiantHide", "MageRobe", "SwordsmanCoat", "ArcherCoat"}) {
        const int added =
            CountAlikeInFrame(frame, MaterialColour(coat)) - CountAlikeInFrame(before, MaterialColour(coat));
        EXPECT_GE(added, 100) << coat;
    }
    int x = 0, y = 0;
    Project(hero->transform()->position() + Host::Vector3{0, 1.1f, 0}, x, y);
    EXPECT_GE(CountAlike(frame, x, y, 8, MaterialColour("HeroTunic")), 20)
        << "the hero among them at " << x << ", " << y;
    Host::RectTransform* healthFill = HealthFillOf(*hero);
    ASSERT_NE(healthFill, nullptr);
    const Host::Vector3 middle = (healthFill->GetWorldCorners()[0] + healthFill->GetWorldCorners()[2]) * 0.5f;
    Project(middle, x, y);
    const Host::Color fill = healthFill->gameObject()->GetComponent<Host::Image>()->color();
    EXPECT_GE(CountAlike(frame, x, y, 1, fill), 3) << "the hero's health bar over the crowd at " << x << ", " << y;
}

TEST_F(GameSceneDrawTest, TheHudsBarsShowTheirFillWhereTheCanvasPutsThem) {
    PlayGameScene(90);  // the task panel has come in
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    Host::Image* progress = nullptr;
    Host::RectTransform* healthFill = nullptr;
    for (Host::Image* image : world().FindObjectsOfType<Host::Image>()) {
        const Host::Transform* parent = image->transform()->parent();
        if (image->gameObject()->name() == "Bar" && parent && parent->gameObject()->name() == "Progress")
            progress = image;
        if (image->gameObject()->name() == "Fill" && image->transform()->IsChildOf(hero->transform()))
            healthFill = dynamic_cast<Host::RectTransform*>(image->transform());
    }
    ASSERT_NE(progress, nullptr) << "the task panel's progress bar";
    ASSERT_NE(healthFill, nullptr) << "the hero's health bar";
    progress->SetFillAmount(0.5f);
    Step(1, 1.0f / 30);
    const Host::FramePixels frame = Draw();

    // The task's progress: its colour on the filled half only.
    auto* bar = dynamic_cast<Host::RectTransform*>(progress->transform());
    ASSERT_NE(bar, nullptr);
    int x = 0, y = 0;
    Centre(*bar, 0.25f, x, y);
    EXPECT_GE(CountAlike(frame, x, y, 2, progress->color()), 20) << "the filled half at " << x << ", " << y;
    Centre(*bar, 0.75f, x, y);
    EXPECT_EQ(CountAlike(frame, x, y, 2, progress->color()), 0) << "the empty half at " << x << ", " << y;

    // The hero's health bar over his head, full, in its fill's colour.
    const Host::Color fill = healthFill->gameObject()->GetComponent<Host::Image>()->color();
    const Host::Vector3 middle = (healthFill->GetWorldCorners()[0] + healthFill->GetWorldCorners()[2]) * 0.5f;
    Project(middle, x, y);
    EXPECT_LT(y, kHeight / 2) << "above the hero";
    EXPECT_GE(CountAlike(frame, x, y, 1, fill), 6) << "the health bar at " << x << ", " << y;
}

TEST_F(GameSceneDrawTest, TheTasksIconIsDrawnFromItsSpriteARoundBadgeOverThePanel) {
    PlayGameScene(90);  // the task panel has come in
    Host::Image* icon = nullptr;
    for (Host::Image* image : world().FindObjectsOfType<Host::Image>())
        if (image->gameObject()->name() == "TaskIcon") icon = image;
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->sprite(), nullptr) << "the first task's icon loads";
    ASSERT_NE(icon->sprite()->texture(), nullptr);
    EXPECT_FALSE(icon->sprite()->texture()->GetPixels32().empty()) << "the atlas holds its pixels";
    const Host::FramePixels frame = Draw();

    auto* rect = dynamic_cast<Host::RectTransform*>(icon->transform());
    ASSERT_NE(rect, nullptr);
    const auto corners = rect->GetWorldCorners();
    const int left = static_cast<int>(corners[0].x), right = static_cast<int>(corners[2].x);
    const int top = kHeight - 1 - static_cast<int>(corners[2].y), bottom = kHeight - 1 - static_cast<int>(corners[0].y);
    ASSERT_GT(right - left, 8);
    // The badge is round: its rectangle's corner shows the panel, its middle the badge.
    const Host::Color32 corner = frame.At(left + 1, top + 1), middle = frame.At((left + right) / 2, (top + bottom) / 2);
    const int differs = std::abs(corner.r - middle.r) + std::abs(corner.g - middle.g) + std::abs(corner.b - middle.b);
    EXPECT_GT(differs, 60) << "corner (" << int(corner.r) << ", " << int(corner.g) << ", " << int(corner.b)
                           << "), middle (" << int(middle.r) << ", " << int(middle.g) << ", " << int(middle.b) << ")";
    const Host::Color32 beside = frame.At(right + 4, top + 1);
    EXPECT_LT(std::abs(corner.r - beside.r) + std::abs(corner.g - beside.g) + std::abs(corner.b - beside.b), 30)
        << "the corner shows the panel as beside the icon";
}

// The frame's box of a screen-space UI rectangle: left, top, right, bottom in frame pixels.
struct Box {
    int left, top, right, bottom;
};
// On an overlay canvas, or through `camera` on a camera canvas.
Box BoxOf(const Host::Transform* transform, int frameHeight = kHeight, const Host::Camera* camera = nullptr) {
    const auto* rect = dynamic_cast<const Host::RectTransform*>(transform);
    if (!rect) return {0, 0, -1, -1};
    auto corners = rect->GetWorldCorners();
    if (camera)
        for (Host::Vector3& corner : corners) corner = camera->WorldToScreenPoint(corner);
    return {static_cast<int>(corners[0].x), frameHeight - 1 - static_cast<int>(corners[2].y),
            static_cast<int>(corners[2].x), frameHeight - 1 - static_cast<int>(corners[0].y)};
}
bool Near(Host::Color32 a, Host::Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// The colour of an image's sprite at (fx, fy) of its rectangle (from the bottom left), as its atlas
// holds it.
Host::Color32 SpriteAt(const Host::Image& image, float fx = 0.5f, float fy = 0.5f) {
    const auto sprite = image.sprite();
    if (!sprite || !sprite->texture()) return {};
    const auto texture = sprite->texture();
    const std::vector<Host::Color32> pixels = texture->GetPixels32();
    const Host::Rect r = sprite->rect();
    const auto x = static_cast<std::size_t>(r.x + r.width * fx), y = static_cast<std::size_t>(r.y + r.height * fy);
    return pixels.at(y * static_cast<std::size_t>(texture->width()) + x);
}
// The top left corner of the first square of `side` pixels that is plain white, or none.
std::optional<std::pair<int, int>> WhiteSquare(const Host::FramePixels& frame, int side) {
    const auto white = [&](int x, int y) {
        const Host::Color32 c = frame.At(x, y);
        return c.r >= 235 && c.g >= 235 && c.b >= 235;
    };
    for (int y = 0; y + side <= kHeight; y += side / 2)
        for (int x = 0; x + side <= kWidth; x += side / 2) {
            bool all = true;
            for (int dy = 0; dy < side && all; ++dy)
                for (int dx = 0; dx < side && all; ++dx) all = white(x + dx, y + dy);
            if (all) return std::pair{x, y};
        }
    return std::nullopt;
}

struct ViewCase {
    const char* name;
    int workshopType;
    Brask::GameEnum::ResourceId resourceId;
    const char* part;  // a part the view shows at once, drawn in its sprite's or its own colour; none when null
};

class GameSceneViewDrawTest : public GameSceneDrawTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GameSceneViewDrawTest, AViewShowsItsPanelAndItsPartsAndNoPlainWhiteRectangle) {
    PlayGameScene(30);
    Brask::Domain::ViewRequest request{
        .name = GetParam().name, .workshopType = GetParam().workshopType, .resourceId = GetParam().resourceId};
    Host::GameObject* view = Brask::Domain::AskForView(request);
    ASSERT_NE(view, nullptr) << GetParam().name;
    Step(2, 1.0f / 30);
    const Host::FramePixels frame = Draw();

    // A white square larger than any text's strokes make (a bare button is 80 x 30 here).
    const auto white = WhiteSquare(frame, kHeight / 18);
    EXPECT_FALSE(white) << "a plain white rectangle at " << white->first << ", " << white->second;

    // The panel in its sprite's colour inside its rim (its middle may hold the view's parts).
    Host::Transform* panel = view->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const Host::Image* panelImage = panel->gameObject()->GetComponent<Host::Image>();
    ASSERT_NE(panelImage, nullptr);
    ASSERT_NE(panelImage->sprite(), nullptr);
    const Host::Color32 fill = SpriteAt(*panelImage);
    const Box box = BoxOf(panel);
    ASSERT_GT(box.right - box.left, kWidth / 5);
    for (auto [x, y] : {std::pair{box.left + 10, (box.top + box.bottom) / 2},
                        {box.right - 10, box.top + 10},
                        {box.left + 10, box.bottom - 10}})
        EXPECT_TRUE(Near(frame.At(x, y), fill, 12))
            << "the panel at " << x << ", " << y << ": " << int(frame.At(x, y).r) << ", " << int(frame.At(x, y).g)
            << ", " << int(frame.At(x, y).b);

    if (!GetParam().part) return;
    Host::Transform* part = view->transform()->Find(GetParam().part);
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->gameObject()->activeInHierarchy());
    const Host::Image* image = part->gameObject()->GetComponent<Host::Image>();
    ASSERT_NE(image, nullptr);
    const Box b = BoxOf(part);
    const Host::Color32 middle = frame.At((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    const Host::Color32 own = image->sprite() ? SpriteAt(*image) : Host::Color32(image->color());
    EXPECT_TRUE(Near(middle, own, 12)) << int(middle.r) << ", " << int(middle.g) << ", " << int(middle.b);
    EXPECT_FALSE(Near(own, fill, 16)) << "the part stands out from the panel";
}

// The defeat view, a workshop's level-up and countdown views, and a drop's view.
constexpr int kTool = static_cast<int>(Brask::GameEnum::WorkshopType::Tool);
constexpr int kWeapon = static_cast<int>(Brask::GameEnum::WorkshopType::Weapon);
using ResourceId = Brask::GameEnum::ResourceId;
INSTANTIATE_TEST_SUITE_P(Views, GameSceneViewDrawTest,
                         ::testing::Values(ViewCase{"Defeat", 0, {}, "Touch"},
                                           ViewCase{"ToolUpgrade", kTool, {}, nullptr},
                                           ViewCase{"WeaponUpgradeProgress", kWeapon, {}, "Progress"},
                                           ViewCase{"Drop", 0, ResourceId::Wood, "Touch"}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(GameSceneDrawTest, TheDialogueShowsItsSpeakersPortraitOnItsPanel) {
    PlayGameScene(30);
    ASSERT_NE(UIManager::I(), nullptr);
    UIManager::I()->OpenDialog(1);
    Step(20, 1.0f / 30);
    const Host::GameObject* view = UIManager::I()->GetOpenView("Dialogue");
    ASSERT_NE(view, nullptr);
    Host::Transform* panel = view->transform()->Find("LeftPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeInHierarchy()) << "the hero speaks first, on the left";
    const Host::FramePixels frame = Draw();

    const auto white = WhiteSquare(frame, kHeight / 18);
    EXPECT_FALSE(white) << "a plain white rectangle at " << white->first << ", " << white->second;
    const Host::Image* background = panel->gameObject()->GetComponent<Host::Image>();
    ASSERT_NE(background, nullptr);
    const Box box = BoxOf(panel);
    EXPECT_TRUE(Near(frame.At(box.right - 6, box.top + 6), SpriteAt(*background), 12));

    // The portrait from its sprite: the badge above the speaker's head.
    const Host::Transform* portrait = panel->Find("Character");
    ASSERT_NE(portrait, nullptr);
    const Host::Image* image = portrait->gameObject()->GetComponent<Host::Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_NE(image->sprite()->name().find("portrait_hero"), std::string::npos) << image->sprite()->name();
    const Box p = BoxOf(portrait);
    const Host::Color32 badge = frame.At((p.left + p.right) / 2, p.top + (p.bottom - p.top) * 15 / 100);
    EXPECT_TRUE(Near(badge, SpriteAt(*image, 0.5f, 0.85f), 16))
        << int(badge.r) << ", " << int(badge.g) << ", " << int(badge.b);
}

TEST_F(GameSceneDrawTest, TheTitleSceneShowsItsTitleOverItsBackgroundClip) {
    ASSERT_TRUE(Host::SceneManager::LoadBuildListFile());
    ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
    Host::GameObject* title = world().Find("Title");
    Host::GameObject* mask = world().Find("BlackMask");
    ASSERT_TRUE(title && mask);
    // The intro: the black mask fades out and the title in.
    ASSERT_TRUE(StepUntil(
        [&] {
            return mask->GetComponent<Host::CanvasGroup>()->alpha() < 0.01f &&
                   title->GetComponent<Host::CanvasGroup>()->alpha() > 0.99f;
        },
        1.0f / 30));
    const std::vector<LoginVideoBackground*> videos = world().FindObjectsOfType<LoginVideoBackground>();
    ASSERT_EQ(videos.size(), 1u);
    ASSERT_TRUE(videos[0]->IsPlaying());
    const Host::FramePixels frame = Draw();

    // The title's letters: its text's colour inside its rectangle, on a good share of it.
    const Host::Color32 ink = Host::Color32(title->GetComponent<Host::Text>()->color());
    // The title's canvas is drawn through the title's camera (so that the scene's glow reaches it).
    Host::GameObject* camera = world().Find("TitleCamera");
    ASSERT_TRUE(camera && camera->GetComponent<Host::Camera>());
    const Box t = BoxOf(title->transform(), kHeight, camera->GetComponent<Host::Camera>());
    ASSERT_GT(t.right - t.left, 40);
    EXPECT_GE(t.top, 0) << "the title lies inside the frame";
    int letters = 0, area = 0;
    for (int y = std::max(t.top, 0); y <= std::min(t.bottom, kHeight - 1); ++y)
        for (int x = std::max(t.left, 0); x <= std::min(t.right, kWidth - 1); ++x, ++area)
            letters += Near(frame.At(x, y), ink, 24);
    EXPECT_GT(letters, area / 50) << letters << " of " << area;
    EXPECT_LT(letters, area / 2) << "letters, not a block";

    // The title glows: the scene's post-process volume blooms the bright letters into what lies
    // about them; the same frame without the volume is darker there.
    Host::GameObject* volume = world().Find("PostProcessVolume");
    ASSERT_TRUE(volume);
    volume->SetActive(false);
    const Host::FramePixels plain = Draw();
    volume->SetActive(true);
    long glowing = 0, unlit = 0;
    for (int y = std::max(t.top, 0); y <= std::min(t.bottom, kHeight - 1); ++y)
        for (int x = std::max(t.left, 0); x <= std::min(t.right, kWidth - 1); ++x) {
            const Host::Color32 a = frame.At(x, y), b = plain.At(x, y);
            glowing += a.r + a.g + a.b;
            unlit += b.r + b.g + b.b;
        }
    EXPECT_GT(glowing, unlit + area) << glowing << " against " << unlit << " without the glow";

    // Beside it, the clip's frame as the video wrote it into its texture, stretched over the screen.
    const auto texture = videos[0]->RenderTexture();
    const std::vector<Host::Color32>& pixels = texture->GetPixels32();
    const int w = texture->width(), h = texture->height();
    int matched = 0, tried = 0;
    for (auto [fx, fy] : {std::pair{0.1f, 0.9f}, {0.9f, 0.9f}, {0.1f, 0.5f}, {0.9f, 0.5f}, {0.3f, 0.95f}}) {
        const int x = static_cast<int>(fx * kWidth), y = static_cast<int>(fy * kHeight);
        // Texture rows count from the bottom.
        const Host::Color32 clip =
            pixels[static_cast<std::size_t>(static_cast<int>((1 - fy) * h)) * w + static_cast<std::size_t>(fx * w)];
        ++tried;
        matched += Near(frame.At(x, y), clip, 24);
    }
    EXPECT_GE(matched, tried - 1) << "the clip shows behind the title";
}

// A phone's wide screen, 2400 x 1080 in landscape, with a notch 110 pixels deep on its left: the
// HUD keeps to the safe area (the inset mirrored on the right), and what it draws is there.
constexpr int kPhoneWidth = 2400;
constexpr int kPhoneHeight = 1080;
constexpr int kNotch = 110;

class GameScenePhoneDrawTest : public GameSceneDrawTest {
protected:
    GameScenePhoneDrawTest() {
        width_ = kPhoneWidth;
        height_ = kPhoneHeight;
    }
    void SetUp() override {
        GameSceneDrawTest::SetUp();
        Host::Screen::SetSafeArea(Host::Rect{kNotch, 0, kPhoneWidth - kNotch, kPhoneHeight});
    }
    // The pixels of the box about (x, y) no brighter than `share` of the same box `dx` further right.
    static bool Darker(const Host::FramePixels& frame, int x, int y, int dx, float share) {
        const auto light = [&](int px, int py) {
            int sum = 0;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    const Host::Color32 c = frame.At(px + i, py + j);
                    sum += c.r + c.g + c.b;
                }
            return sum;
        };
        return light(x, y) < share * light(x + dx, y);
    }
};

TEST_F(GameScenePhoneDrawTest, OnAWidePhoneTheHudKeepsToTheSafeAreaAndItsPanelBarsAndNumbersAreDrawn) {
    PlayGameScene(90);  // the task panel has come in
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    Host::GameObject* hud = world().Find("HUD");
    ASSERT_NE(hud, nullptr);
    const int right = kPhoneWidth - kNotch;
    for (const char* part : {"Bar", "TaskPanel", "HudToolIcon", "Weapon", "Joystick", "StatueBar"}) {
        Host::Transform* t = hud->transform()->Find(part);
        ASSERT_NE(t, nullptr) << part;
        const Box b = BoxOf(t, kPhoneHeight);
        EXPECT_GE(b.left, kNotch - 1) << part << " clear of the notch";
        EXPECT_LE(b.right, right + 1) << part << " as far from the other edge";
        EXPECT_GE(b.top, -1) << part;
        EXPECT_LE(b.bottom, kPhoneHeight) << part;
    }
    Host::Transform* panel = hud->transform()->Find("TaskPanel");
    const Box p = BoxOf(panel, kPhoneHeight);
    EXPECT_GT(p.right - p.left, 400) << "scaled up with the screen";
    auto* progress =
        panel->Find("Progress/Bar") ? panel->Find("Progress/Bar")->gameObject()->GetComponent<Host::Image>() : nullptr;
    ASSERT_NE(progress, nullptr) << "the task panel's progress bar";
    progress->SetFillAmount(0.5f);
    hero->Unit()->ShowDamage(7, ::Unit::DamageType::Normal, false);
    Step(3, 1.0f / 30);
    const Host::FramePixels frame = Draw();

    // The panel darkens what lies behind it, right up to its edge by the notch.
    EXPECT_TRUE(Darker(frame, p.left + 6, (p.top + p.bottom) / 2, p.right - p.left + 30, 0.75f))
        << "the task panel at " << p.left << ", " << p.top;
    int x = 0, y = 0;
    Centre(*dynamic_cast<Host::RectTransform*>(progress->transform()), 0.25f, x, y);
    EXPECT_GE(CountAlike(frame, x, y, 3, progress->color()), 30) << "the progress's filled half at " << x << ", " << y;
    // The hero's health bar over his head.
    Host::RectTransform* healthFill = HealthFillOf(*hero);
    ASSERT_NE(healthFill, nullptr);
    Project((healthFill->GetWorldCorners()[0] + healthFill->GetWorldCorners()[2]) * 0.5f, x, y);
    EXPECT_GE(CountAlike(frame, x, y, 2, healthFill->gameObject()->GetComponent<Host::Image>()->color()), 15)
        << "the health bar at " << x << ", " << y;
    // The hit's number over the hero, inside the safe area.
    const std::vector<DamageText_Scavenge*> numbers = world().FindObjectsOfType<DamageText_Scavenge>();
    ASSERT_EQ(numbers.size(), 1u) << "the damage number";
    const Host::Vector3 at = numbers[0]->transform()->position();
    int nx = 0, ny = 0;
    Project(at, nx, ny);
    EXPECT_GT(nx, kNotch);
    EXPECT_LT(nx, right);
    EXPECT_GT(ny, 0);
    EXPECT_LT(ny, kPhoneHeight);
}

TEST_F(GameScenePhoneDrawTest, AnEnemyStruckBeforeTheHeroFlashesInsideTheSafeArea) {
    CheckAnEnemysHitFlash(kNotch, kPhoneWidth - kNotch);
}

TEST_F(GameScenePhoneDrawTest, TheTalksButtonAndAnArrowToAnEnemyOffTheScreenLieInsideTheSafeArea) {
    PlayGameScene(60);
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    // The opening talk's tap button, in the bottom right corner: all of it on the screen.
    Host::GameObject* talk = UIManager::I()->GetOpenView("Dialogue");
    ASSERT_NE(talk, nullptr);
    const Box touch = BoxOf(talk->transform()->Find("Touch"), kPhoneHeight);
    EXPECT_GE(touch.left, kNotch);
    EXPECT_LE(touch.right, kPhoneWidth - kNotch);
    EXPECT_GE(touch.top, 0);
    EXPECT_LE(touch.bottom, kPhoneHeight) << "the talk's button runs off the bottom of the screen";
    // Hidden for the moment (not closed, which would let the opening go on): it would cover the arrow.
    talk->SetActive(false);

    ASSERT_NE(EnemyEdgeIndicatorSystem::I(), nullptr);
    // An archer behind the camera and to the left, within the warning distance.
    const auto prefab = Host::Resources::Load<Host::Template>("prefab/Enemy_2");
    ASSERT_NE(prefab, nullptr);
    Host::InstantiateOptions place;
    place.position = hero->transform()->position() + Host::Vector3{-8, 0, -11};
    Host::GameObject* enemy = Host::Instantiate(*prefab, place);
    ASSERT_NE(enemy, nullptr);
    Step(10, 1.0f / 30);
    int x = 0, y = 0;
    Project(enemy->transform()->position(), x, y);
    ASSERT_TRUE(x < 0 || x >= kPhoneWidth || y < 0 || y >= kPhoneHeight) << "on screen at " << x << ", " << y;
    EnemyEdgeIndicator* arrow = EnemyEdgeIndicatorSystem::I()->IndicatorFor(enemy->GetComponent<EnemyBehaviour>());
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->IsShowing());
    const Box b = BoxOf(arrow->transform(), kPhoneHeight);
    EXPECT_GE(b.left, kNotch) << "clear of the notch";
    EXPECT_LE(b.right, kPhoneWidth - kNotch);
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.bottom, kPhoneHeight);
    // The canvas keeps the reference layout's scale on a screen 1080 pixels high: no smaller than
    // the arrow's far size there.
    const EnemyEdgeIndicatorSystem& system = *EnemyEdgeIndicatorSystem::I();
    EXPECT_GE(b.right - b.left + 1, static_cast<int>(system.indicatorSize * system.farScale));

    // Drawn: its box differs from the next frame's, drawn without it (the canvas takes the change
    // in the frame).
    const Host::FramePixels with = Draw();
    arrow->gameObject()->SetActive(false);
    Step(1, 1.0f / 30);
    const Host::FramePixels without = Draw();
    int changed = 0;
    for (int py = std::max(b.top, 0); py <= std::min(b.bottom, kPhoneHeight - 1); ++py)
        for (int px = std::max(b.left, 0); px <= std::min(b.right, kPhoneWidth - 1); ++px)
            changed += !Near(with.At(px, py), without.At(px, py), 8);
    EXPECT_GE(changed, (b.right - b.left) * (b.bottom - b.top) / 8) << changed << " pixels of the arrow's box";
}

TEST_F(GameScenePhoneDrawTest, TheGuideArrowsRunOnTheGroundBeforeTheHeroInTheirColour) {
    PlayGameScene(60);
    PlayerBehaviour* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(NavigationManager::I(), nullptr);
    // The opening talk hidden for the moment: its panel covers the ground before the hero.
    if (Host::GameObject* talk = UIManager::I()->GetOpenView("Dialogue")) talk->SetActive(false);
    Host::GameObject* goal = Create("Goal");
    goal->transform()->SetPosition(hero->transform()->position() + Host::Vector3{6, 0, 6});
    NavigationManager::I()->StartNavigation(goal);
    Step(30, 1.0f / 30);
    ASSERT_TRUE(NavigationManager::I()->IsNavigationActive());
    const Host::FramePixels frame = Draw();

    // Each arrow out on the path at its full size (the others still wait or grow) shows its own
    // colour where it stands, inside the safe area.
    int shown = 0, out = 0;
    for (NavigationArrow* arrow : world().FindObjectsOfType<NavigationArrow>()) {
        if (arrow->transform()->localScale().x < 0.9f) continue;
        ++out;
        int x = 0, y = 0;
        Project(arrow->transform()->position(), x, y);
        EXPECT_GT(x, kNotch);
        EXPECT_LT(x, kPhoneWidth - kNotch);
        shown += CountAlike(frame, x, y, 12, arrow->OriginalColor()) >= 20;
    }
    EXPECT_GT(out, 0) << "arrows out on the path";
    EXPECT_EQ(shown, out) << shown << " of " << out << " arrows drawn in their colour";
}

}  // namespace
