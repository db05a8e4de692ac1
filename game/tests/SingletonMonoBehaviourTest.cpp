/*
 * Checks how a singleton component tracks its instance: two empty subclasses get one slot each,
 * I() reads that slot, and GetOrCreateInstance fills it when it is empty. The tests create and
 * destroy components through the host world and use the captured log to tell whether a second live
 * instance was noticed. The slots belong to the types and not to a test object, so the last test
 * restarts the host and expects to find them empty.
 */
#include <gtest/gtest.h>

#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/object/World.h"
#include "host/testing/HostFixture.h"

namespace {

class PlayerManager : public Qor::SingletonMonoBehaviour<PlayerManager> {};
class MapManager : public Qor::SingletonMonoBehaviour<MapManager> {};

using SingletonMonoBehaviourTest = Host::Testing::HostFixture;

constexpr const char* kSecondLine = "SingletonMonoBehaviour: PlayerManager has been created!";

TEST_F(SingletonMonoBehaviourTest, TheLatestConstructedWinsAndOnlyASecondLiveOneIsLogged) {
    EXPECT_EQ(PlayerManager::I(), nullptr);
    PlayerManager* first = Create("first")->AddComponent<PlayerManager>();
    EXPECT_EQ(logs().Count("has been created!"), 0);
    EXPECT_EQ(PlayerManager::I(), first);
    EXPECT_EQ(MapManager::I(), nullptr);  // one slot per type

    PlayerManager* second = Create("second")->AddComponent<PlayerManager>();
    EXPECT_EQ(logs().Count(kSecondLine, Host::LogType::Log), 1);
    EXPECT_EQ(PlayerManager::I(), second);

    // A destroyed instance reads as absent, and a new one after it is no second one.
    world().DestroyImmediate(second->gameObject());
    EXPECT_EQ(PlayerManager::I(), nullptr);
    PlayerManager* third = Create("third")->AddComponent<PlayerManager>();
    EXPECT_EQ(logs().Count(kSecondLine), 1);
    EXPECT_EQ(PlayerManager::I(), third);

    // The third instance is still alive here, so the null below comes from emptying the slot, not
    // from a destroyed object.
    PlayerManager::CleanInstance();
    EXPECT_EQ(PlayerManager::I(), nullptr);
}

TEST_F(SingletonMonoBehaviourTest, GetOrCreateInstanceMakesOneObjectOnce) {
    MapManager* made = MapManager::GetOrCreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "MapManager_Instance");
    EXPECT_EQ(MapManager::GetOrCreateInstance(), made);
    EXPECT_EQ(world().FindObjectsOfType<MapManager>().size(), 1u);

    Host::GameObject* bind = Create("bind");
    // With the first instance gone the next call has to make a new one, and bind is where it must
    // land.
    world().DestroyImmediate(made->gameObject());
    MapManager* bound = MapManager::GetOrCreateInstance(bind);
    EXPECT_EQ(bound->gameObject(), bind);
}

TEST_F(SingletonMonoBehaviourTest, ANewHostStartsWithEmptySlots) {
    Create("player")->AddComponent<PlayerManager>();
    RestartHost();
    EXPECT_EQ(PlayerManager::I(), nullptr);
}

}  // namespace
