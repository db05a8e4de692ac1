// The packaged game scene as the build list loads it: it follows the title scene, whose preload
// list it has; its managers, hero, camera rig and HUD come up and the opening opens the tutorial;
// every view it lists opens; the hero harvests the first task's trees and fights the wave; a second
// start resumes what the scene's savers kept. None of it logs an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/Script/Game/Camera/CameraBoundsController.h"
#include "game/Script/Game/Camera/CameraFollowWithDrag.h"
#include "game/Script/Game/Camera/CameraZoomController.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Data/SavableComponentManager.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/HateSystemManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/ScenePreloadManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/CritDamageText.h"
#include "game/Script/Game/UI/DamageText_Scavenge.h"
#include "game/Script/Game/UI/DialogueSystem.h"
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicatorSystem.h"
#include "game/Script/Game/UI/Indicator/NpcRescueIndicatorSystem.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/Video/LoginVideoBackground.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "game/Script/Game/Unit/Behaviour/GiantSmashCollider.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AreaUnlock.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/tests/GameSceneFixture.h"
#include "host/input/InputInjector.h"
#include "host/render/Camera.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Canvas.h"

namespace {

class GameSceneTest : public GameSceneFixture {
protected:
    // The wave on map object `actor`, switched on or not.
    MonsterSpawner* WaveOf(int actor) {
        for (MonsterSpawner* s : world().FindObjectsOfType<MonsterSpawner>(true))
            if (const Unit* u = s->GetComponent<Unit>(); u && u->ID() == actor) return s;
        return nullptr;
    }
    // The first living enemy of `kind`, or null.
    EnemyBehaviour* Living(EnemyType kind) {
        for (EnemyBehaviour* e : world().FindObjectsOfType<EnemyBehaviour>())
            if (e->EnemyKind() == kind && e->Unit()->attribute->Health() > 0) return e;
        return nullptr;
    }
};

TEST_F(GameSceneTest, TheBuildListLoadsTheGameSceneAfterTheTitleAndItPlaysWithoutComplaint) {
    ASSERT_TRUE(Host::SceneManager::LoadBuildListFile());
    const std::vector<std::string> scenes = Host::SceneManager::BuildList();
    const auto title = std::find(scenes.begin(), scenes.end(), "Title");
    ASSERT_NE(title, scenes.end());
    ASSERT_NE(title + 1, scenes.end());
    EXPECT_EQ(*(title + 1), "GameScene");

    ASSERT_TRUE(Host::SceneManager::LoadScene("GameScene"));
    Step(300, 1.0f / 30);  // ten seconds of play

    ASSERT_NE(Brask::GameData::I(), nullptr);
    ASSERT_NE(Brask::GameData::I()->TaskExcelData(), nullptr);
    EXPECT_NE(EventManager::I(), nullptr);
    EXPECT_NE(SoundManager::I(), nullptr);
    EXPECT_NE(PlayerManager::I(), nullptr);
    EXPECT_NE(TaskManger::I(), nullptr);
    ASSERT_NE(MapManager::I(), nullptr);
    ASSERT_TRUE(Host::IsAlive(MapManager::I()->player)) << "the map holds the hero";
    ASSERT_NE(UIManager::I(), nullptr);
    EXPECT_NE(UIManager::I()->Root(), nullptr);
    EXPECT_NE(UIManager::I()->Canvas(), nullptr);
    EXPECT_EQ(world().FindObjectsOfType<UI_InGame>().size(), 1u);
    EXPECT_NE(Host::Camera::main(), nullptr);
    EXPECT_TRUE(UIManager::I()->IsViewOpen("Dialogue")) << "the opening timeline opens its talk";
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Tutorial")) << "the tutorial waits for the talk to end";
    // The edge indicators sit under the canvas; the camera rig's pieces and the hero's health bar
    // came up with the scene.
    ASSERT_NE(EnemyEdgeIndicatorSystem::I(), nullptr);
    EXPECT_NE(EnemyEdgeIndicatorSystem::I()->GetComponentInParent<Host::Canvas>(), nullptr);
    EXPECT_EQ(world().FindObjectsOfType<NpcRescueIndicatorSystem>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<CameraZoomController>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<CameraFollowWithDrag>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<CameraBoundsController>().size(), 1u);
    const ::Unit* hero = MapManager::I()->player->Unit();
    ASSERT_NE(hero->healthBar.Get(), nullptr);
    EXPECT_TRUE(hero->healthBar->LastHealth().has_value()) << "the bar read the hero's health";
    // A hit's number comes from the packaged number templates, a critical one from its own.
    MapManager::I()->player->Unit()->ShowDamage(5, ::Unit::DamageType::Normal, false);
    MapManager::I()->player->Unit()->ShowDamage(9, ::Unit::DamageType::Crit, true);
    Step();
    EXPECT_EQ(world().FindObjectsOfType<DamageText_Scavenge>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<CritDamageText>().size(), 1u);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(GameSceneTest, EveryViewTheGameOpensByNameOpensUnderTheViewRootAndLivesAFewFrames) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(10));
    UIManager* views = UIManager::I();
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(views->uis.size(), 22u);
    for (const UI& ui : views->uis) {
        logs().Clear();
        Host::GameObject* view = views->OpenView(ui.name);
        ASSERT_NE(view, nullptr) << ui.name;
        EXPECT_EQ(view->transform()->parent(), views->Root()->transform()) << ui.name;
        Step(30, 1.0f / 30);
        EXPECT_EQ(Complaints(), std::vector<std::string>{}) << ui.name;
        if (Host::IsAlive(view)) views->CloseView(view);
        Step();
    }
}

TEST_F(GameSceneTest, TheWaveObjectWaitsSwitchedOffAndOnceStartedSpawnsItsEnemiesWhomTheHeroFights) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(10));
    MonsterSpawner* wave = WaveOf(70001);
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->gameObject()->activeSelf()) << "a trigger rule switches the wave on";
    logs().Clear();
    // Past the gate, as the chain has it by then: its fog lifted, the hero beside a spawn point,
    // within the enemies' alert distance.
    PlayerBehaviour* hero = MapManager::I()->player.Get();
    const AreaUnlock* areas = hero->GetComponent<AreaUnlock>();
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->UnlockedMask(), 1) << "the hero starts on the mesh's first area only";
    ASSERT_TRUE(MapManager::I()->DeactivateFog("Fog_Gate", 1));
    EXPECT_EQ(areas->UnlockedMask(), 1 | 1 << 1) << "the area behind the gate's fog opens with it";
    hero->transform()->SetPosition(wave->transform()->position() + Host::Vector3{4, 0, 6});
    wave->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(wave->CurrentState(), MonsterSpawner::SpawnerState::Running)
        << "switched on, the spawner starts itself and waits for the defend task";
    wave->SetIsActive(true);  // as the defend task does
    // Twenty seconds of the fight, which eight enemies may win: what counts is that it was fought.
    bool fought = false, ringShown = false, hurt = false;
    std::map<const EnemyBehaviour*, float> born;
    for (int frame = 0; frame < 600; ++frame) {
        Step(1, 1.0f / 30);
        fought = fought || hero->IsInBattle();
        ringShown = ringShown || (hero->_attackAuraComponent.Get() && hero->_attackAuraComponent->IsAuraActive());
        for (const EnemyBehaviour* enemy : world().FindObjectsOfType<EnemyBehaviour>()) {
            const float health = enemy->Unit()->attribute->Health();
            // The first enemy is met where it stands, wherever the spawner put it.
            if (born.empty()) hero->transform()->SetPosition(enemy->transform()->position() + Host::Vector3{1.5f, 0, 0});
            hurt = hurt || health < born.try_emplace(enemy, health).first->second;
        }
    }
    const std::vector<EnemyBehaviour*> enemies = world().FindObjectsOfType<EnemyBehaviour>();
    const auto living = std::count_if(enemies.begin(), enemies.end(), [](const EnemyBehaviour* e) {
        return e->Unit()->attribute->Health() > 0;
    });
    EXPECT_EQ(living + wave->TotalMonstersKilled(), 8) << "all eight came; the fallen are counted";
    for (const EnemyBehaviour* enemy : enemies) EXPECT_NE(enemy->Unit()->healthBar.Get(), nullptr);
    EXPECT_TRUE(fought) << "the hero's battle sensor found the enemies";
    EXPECT_TRUE(hurt || wave->TotalMonstersKilled() > 0) << "the hero's spears hit enemies, who are on a layer of their own";
    EXPECT_TRUE(ringShown) << "the hero's ring shows in battle";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// The chain's three waves grow, and between them bring every enemy kind: the last one has the
// giants, whose iron ball smashes the hero it meets, and the mages, who keep away from a hero at
// their side and cast fireballs.
TEST_F(GameSceneTest, TheWavesGrowAndTheLastBringsGiantsThatSmashAndMagesThatKiteAndCast) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(10));
    std::vector<int> sizes;
    std::map<std::string, int> kinds;  // by the templates' enemy kind
    for (int actor : {70001, 70003, 70004}) {
        MonsterSpawner* wave = WaveOf(actor);
        ASSERT_NE(wave, nullptr) << actor;
        EXPECT_FALSE(wave->gameObject()->activeSelf()) << actor;
        sizes.push_back(0);  // counted from the entries: a switched-off spawner has not woken
        for (const MonsterSpawnConfig& entry : wave->monsterConfigs) {
            sizes.back() += entry.spawnCount;
            ASSERT_NE(entry.monsterPrefab, nullptr) << actor;
            for (const nlohmann::json& c : entry.monsterPrefab->Description()["components"])
                if (c.value("type", "") == "EnemyBehaviour")
                    kinds[c["fields"].value("enemyType", "")] += entry.spawnCount;
        }
    }
    EXPECT_EQ(sizes, (std::vector<int>{8, 16, 30}));
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"Archer", 15}, {"Giant", 6}, {"Mage", 9}, {"Swordman", 24}}));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    logs().Clear();

    ASSERT_TRUE(MapManager::I()->DeactivateFog("Fog_Gate", 1));
    MonsterSpawner* last = WaveOf(70004);
    last->gameObject()->SetActive(true);
    Step();
    last->SetIsActive(true);
    PlayerBehaviour* hero = MapManager::I()->player.Get();
    Attribute* stats = hero->Unit()->attribute.Get();
    const auto tough = [&] {
        stats->SetHealthMax(1e6f);
        stats->SetHealth(1e6f);
    };
    tough();
    const auto step = [&] {
        Step(1, 1.0f / 30);
        if (stats->Health() < 1e5f) tough();  // the hero outlives the test's fights
    };
    for (int frame = 0; frame < 30 * 40 && !(Living(EnemyType::Giant) && Living(EnemyType::Mage)); ++frame) step();
    EnemyBehaviour* giant = Living(EnemyType::Giant);
    EnemyBehaviour* mage = Living(EnemyType::Mage);
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(mage, nullptr);

    // The giant, sent at the hero standing before it.
    const auto meet = [&](EnemyBehaviour* enemy, float distance) {
        const Host::Vector3 at = enemy->transform()->position();
        hero->transform()->SetPosition(at + Host::Vector3{distance, 0, 0});
        enemy->SetCurrentTarget(hero, true);
    };
    meet(giant, 2);
    bool smashed = false;
    for (int frame = 0; frame < 30 * 15 && !smashed && Host::IsAlive(giant); ++frame) {
        step();
        smashed = giant->SmashVolume() && giant->SmashVolume()->IsOpen();
        if (frame % 30 == 0 && !smashed) meet(giant, 2);
    }
    EXPECT_TRUE(smashed) << "the giant's smash lands and opens its volume";

    // The mage, with the hero at its side.
    ASSERT_TRUE(Host::IsAlive(mage));
    meet(mage, 2);
    bool kited = false, cast = false;
    for (int frame = 0; frame < 30 * 15 && !(kited && cast) && Host::IsAlive(mage); ++frame) {
        step();
        kited = kited || mage->IsRetreating();
        for (const Bullet* b : world().FindObjectsOfType<Bullet>())
            cast = cast || (b->owner.Get() == mage->gameObject() && b->gameObject()->name().starts_with("Bullet_Fireball"));
    }
    EXPECT_TRUE(kited) << "the mage draws back from the hero";
    EXPECT_TRUE(cast) << "the mage's cast clip looses a fireball";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(GameSceneTest, TheTitleScenePlaysItsBackgroundClipIntoTheFullScreenImage) {
    ASSERT_TRUE(Host::SceneManager::LoadBuildListFile());
    ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
    Step(12, 1.0f / 32);
    const std::vector<LoginVideoBackground*> found = world().FindObjectsOfType<LoginVideoBackground>();
    ASSERT_EQ(found.size(), 1u);
    LoginVideoBackground* video = found[0];
    ASSERT_TRUE(video->IsReady());
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_FALSE(video->IsFallback());
    Host::VideoPlayer* player = video->Player();
    EXPECT_EQ(player->frameCount(), 100u) << "the generated clip: 4 s at 25 frames a second";
    EXPECT_TRUE(player->isLooping());
    const Host::GameObject* image = world().Find("VideoBackground");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetComponent<Host::RawImage>()->texture().get(), video->RenderTexture().get());
    // The clip's gold marker (app/videogen) stands where the frame shown has it, 48 rows from the top.
    const std::vector<Host::Color32>& pixels = video->RenderTexture()->GetPixels32();
    const int w = video->RenderTexture()->width(), h = video->RenderTexture()->height();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h);
    const auto frame = player->frame();
    EXPECT_GT(frame, 0);
    const int x = static_cast<int>((40.0 + static_cast<double>((8 * frame) % 400)) / 480.0 * w);
    const int y = static_cast<int>(48.0 / 270.0 * h);
    const Host::Color32 marker = pixels[static_cast<std::size_t>(h - 1 - y) * w + x];
    EXPECT_NEAR(marker.r, 232, 24);
    EXPECT_NEAR(marker.g, 184, 24);
    EXPECT_NEAR(marker.b, 64, 24);
    for (const std::string& complaint : Complaints())
        EXPECT_EQ(complaint.find("Video"), std::string::npos) << complaint;
}

TEST_F(GameSceneTest, TheTitleScenePreloadsTheGameScenesListAndWarmsItsPools) {
    ASSERT_TRUE(Host::SceneManager::LoadBuildListFile());
    ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
    Step();
    using Game::Manager::ScenePreloadManager;
    ScenePreloadManager* preload = ScenePreloadManager::I();
    ASSERT_NE(preload, nullptr) << "the title scene holds the preload manager";
    ASSERT_NE(ObjectPoolManager::I(), nullptr);
    // The title's controller asks for the game scene's list during its intro.
    ASSERT_TRUE(StepUntil([&] { return preload->IsScenePreloaded("GameScene"); }, 1.0f / 30));
    const auto data = preload->GetPreloadData("GameScene");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->prefabs.size(), data->prefabWarmCounts.size());
    for (std::size_t i = 0; i < data->prefabs.size(); ++i) {
        ASSERT_NE(data->prefabs[i], nullptr) << i;
        const auto* pool = ObjectPoolManager::I()->PoolOf(data->prefabs[i].get());
        ASSERT_NE(pool, nullptr) << data->prefabs[i]->name();
        EXPECT_EQ(pool->Count(), data->prefabWarmCounts[i]) << data->prefabs[i]->name();
    }
    EXPECT_FALSE(data->audioClips.empty());
    for (const auto& clip : data->audioClips) EXPECT_NE(clip, nullptr);
    // The title's own intro lines are the title scene's matter.
    std::vector<std::string> complaints;
    for (const std::string& line : Complaints())
        if (line.find("[LoginSceneController]") == std::string::npos) complaints.push_back(line);
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

TEST_F(GameSceneTest, TheHeroBesideTheFirstTasksTreesSwingsItsHammerAtThem) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(10));
    ASSERT_NE(MapManager::I(), nullptr);
    PlayerBehaviour* hero = MapManager::I()->player.Get();
    ASSERT_NE(hero, nullptr);
    std::vector<ResourceBehavicour*> trees;
    for (ResourceBehavicour* r : world().FindObjectsOfType<ResourceBehavicour>())
        if (r->Unit()->ID() == 1001) trees.push_back(r);
    ASSERT_EQ(trees.size(), 7u) << "five by the camp, two past the gate";
    float before = 0;
    for (ResourceBehavicour* t : trees) before += t->Unit()->attribute->Health();
    logs().Clear();
    const Host::Vector3 tree = trees[0]->transform()->position();
    // The hero walks up to the tree with the forward key and stops.
    hero->transform()->SetPosition(tree + Host::Vector3{0, 0, -3.0f});
    Step(2, 1.0f / 30);
    Host::InputInjector::PressKey(Host::KeyCode::W);
    Step(9, 1.0f / 30);
    Host::InputInjector::ReleaseKey(Host::KeyCode::W);
    Step(150, 1.0f / 30);
    float after = 0;
    for (ResourceBehavicour* t : world().FindObjectsOfType<ResourceBehavicour>())
        if (t->Unit()->ID() == 1001) after += t->Unit()->attribute->Health();
    EXPECT_LT(after, before) << "a tree took the hammer's blows";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// A first start: as the chain's first task begins, the opening timeline opens its talk and waits
// for it; the talk tapped through, the tutorial follows, and once it has been shown a start on
// the same save opens neither again.
TEST_F(GameSceneTest, TheOpeningTalkOpensAtTheChainsStartAndTheTutorialFollowsItOnce) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(15));
    ASSERT_NE(TaskManger::I(), nullptr);
    ASSERT_NE(TaskManger::I()->CurrentTask(), nullptr);
    EXPECT_EQ(TaskManger::I()->CurrentTask()->Id(), 1);
    std::vector<DialogueSystem*> talks = world().FindObjectsOfType<DialogueSystem>();
    ASSERT_EQ(talks.size(), 1u) << "the talk opens half a second into the first task";
    EXPECT_EQ(talks[0]->CurrentDialogueID(), 1);
    Step(150, 1.0f / 30);
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Tutorial")) << "the timeline waits while the talk lasts";
    EXPECT_FALSE(PlayerManager::I()->StartTimeLine());

    for (int tap = 0; tap < 20 && UIManager::I()->IsViewOpen("Dialogue"); ++tap) {
        talks = world().FindObjectsOfType<DialogueSystem>();
        ASSERT_EQ(talks.size(), 1u);
        talks[0]->OnDialogueClick();
        Step(30, 1.0f / 30);
    }
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Dialogue")) << "both lines tapped through close the talk";
    Step(100, 1.0f / 30);
    EXPECT_TRUE(UIManager::I()->IsViewOpen("Tutorial")) << "the opening goes on to the tutorial";
    EXPECT_TRUE(PlayerManager::I()->StartTimeLine());
    EXPECT_EQ(Complaints(), std::vector<std::string>{});

    RestartHost();
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(150));
    EXPECT_TRUE(world().FindObjectsOfType<DialogueSystem>().empty()) << "the opening ran once";
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Tutorial"));
}

TEST_F(GameSceneTest, AStartOnTheSaveOfAnEarlierRunPlaysTheSceneAgainWithoutComplaint) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(150));
    RestartHost();
    logs().Clear();
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(150));
    ASSERT_NE(TaskManger::I(), nullptr);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// The rescue and seal timelines, as their trigger rules play them: a transform track moves the
// rescue cage or the seal's stone to its open place, and the end marker opens the story's talk.
TEST_F(GameSceneTest, TheRescueAndSealTimelinesMoveTheirPiecesOpenAndOpenTheirTalk) {
    struct Case {
        const char* timeline;
        const char* piece;  // the object the track moves
        const char* open;   // where it ends
        int dialogue;
    };
    for (const Case& c : {Case{"RescueCutIn", "Cage", "CageOpen", 2}, Case{"SealOpen", "Stone", "StoneOpen", 3}}) {
        SCOPED_TRACE(c.timeline);
        ASSERT_NO_FATAL_FAILURE(PlayGameScene(10));
        logs().Clear();
        // The opening's talk, open by now, is put away first.
        for (DialogueSystem* opening : world().FindObjectsOfType<DialogueSystem>())
            UIManager::I()->CloseView(opening->gameObject());
        Step();
        ASSERT_NE(TimelineManager::I(), nullptr);
        TimelineManager::I()->PlayTimeline(c.timeline);
        Step(150, 1.0f / 30);
        Host::GameObject* piece = world().Find(c.piece);
        Host::GameObject* open = world().Find(c.open);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(open, nullptr);
        // Three metres and more of travel, the last frame of the clip a step short of its end.
        EXPECT_LT(Host::Vector3::Distance(piece->transform()->position(), open->transform()->position()), 0.25f);
        const std::vector<DialogueSystem*> talks = world().FindObjectsOfType<DialogueSystem>();
        ASSERT_EQ(talks.size(), 1u);
        EXPECT_EQ(talks[0]->CurrentDialogueID(), c.dialogue);
        EXPECT_EQ(Complaints(), std::vector<std::string>{});
        RestartHost();
    }
}

// The scene's savers take their baselines a second into play; what changes after that is kept.
TEST_F(GameSceneTest, ASecondStartResumesTheRescuedVillagerAndTheHerosPlaceFromTheSave) {
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(40));
    ASSERT_NE(SavableComponentManager::I(), nullptr);
    EXPECT_EQ(SavableComponentManager::I()->RegisteredComponentCount(), 3)
        << "the scene stores its savers' ids: the hero's, the villager's and the harvestables'";
    EXPECT_NE(VibrationManager::I(), nullptr);
    EXPECT_EQ(world().FindObjectsOfType<HateSystemManager>().size(), 1u);
    const std::vector<NpcBehaviour*> villagers = world().FindObjectsOfType<NpcBehaviour>();
    ASSERT_EQ(villagers.size(), 1u);
    EXPECT_FALSE(villagers[0]->IsRescued());
    villagers[0]->TriggerRescueTask();
    // The hero walks a little way forward.
    Host::InputInjector::PressKey(Host::KeyCode::W);
    Step(15, 1.0f / 30);
    Host::InputInjector::ReleaseKey(Host::KeyCode::W);
    Step(5, 1.0f / 30);
    const Host::Vector3 spot = MapManager::I()->player->transform()->position();
    ASSERT_GT(Host::Vector3::Distance(spot, Host::Vector3::zero()), 1.0f);
    Step(60, 1.0f / 30);  // past a change-detection pass
    RestartHost();
    logs().Clear();
    ASSERT_NO_FATAL_FAILURE(PlayGameScene(10));
    const std::vector<NpcBehaviour*> again = world().FindObjectsOfType<NpcBehaviour>();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0]->IsRescued()) << "the villager stays rescued";
    const Host::Vector3 at = MapManager::I()->player->transform()->position();
    EXPECT_LT(Host::Vector3::Distance(at, spot), 0.5f) << "the hero starts where he stood";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

}  // namespace
