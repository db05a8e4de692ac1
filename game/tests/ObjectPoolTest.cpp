/*
 * Pins down how pooled items are handed out, taken back and counted, first on a bare pool of ints
 * and then through the manager that pools template instances. The manager cases share one "Bolt"
 * template: a spawn takes an idle instance or makes one, a release deactivates it and frees its
 * container. Two counts carry most checks: containers in use and containers in total. Instances
 * hang under the manager's transform while pooled, and errors are checked through the captured
 * log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Pool/ObjectPool.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "host/assets/Template.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/testing/HostFixture.h"

namespace {

TEST(ObjectPoolTest, AFreshPoolOfThreeHandsOutOneTwoZeroThenGrows) {
    int made = 0;
    // The factory numbers items in creation order, so each value handed out names its container.
    // Three are made up front (0, 1, 2); the search begins one past index 0, giving 1, 2, 0, and
    // the fourth request finds nothing free and makes 3.
    ObjectPool<int> pool([&] { return made++; }, 3);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) order.push_back(pool.GetObjectPoolContainerItem());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.CountUsedItems(), 4);

    // The search starts after the container handed out last (container 2, holding item 2), so a
    // freed 1 is found after the scan wraps, and an item never handed out is refused.
    EXPECT_TRUE(pool.ReleaseItem(1));
    EXPECT_FALSE(pool.ReleaseItem(1));
    EXPECT_FALSE(pool.ReleaseItem(42));
    EXPECT_EQ(pool.GetObjectPoolContainerItem(), 1);
    // 4 in use, minus one release, plus one reuse is 4 again: the two refused releases did not
    // lower the count.
    EXPECT_EQ(pool.CountUsedItems(), 4);

    // A pool started at size zero is usable, as the first request makes its item.
    ObjectPool<int> empty([&] { return 7; }, 0);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.GetObjectPoolContainerItem(), 7);
    EXPECT_EQ(empty.Count(), 1);
}

class ObjectPoolManagerTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        manager = Create("Pools")->AddComponent<ObjectPoolManager>();
        bolt = MakeTemplate("Bolt");
    }
    static std::shared_ptr<Host::Template> MakeTemplate(const std::string& name) {
        auto t =
            std::make_shared<Host::Template>(nlohmann::json{{"name", name}, {"components", nlohmann::json::array()}});
        t->SetName(name);
        return t;
    }
    // Both helpers dereference the template's current pool, so call them only after a spawn or a
    // warm has made it.
    int Used() const { return manager->PoolOf(bolt.get())->CountUsedItems(); }
    int Total() const { return manager->PoolOf(bolt.get())->Count(); }

    ObjectPoolManager* manager = nullptr;
    std::shared_ptr<Host::Template> bolt;
};

TEST_F(ObjectPoolManagerTest, SpawnMakesAPoolOfOneAndPlacesAnActiveInstance) {
    Host::GameObject* a = manager->SpawnObject(bolt.get());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->position(), Host::Vector3(0, 0, 0));
    EXPECT_EQ(Total(), 1);
    EXPECT_EQ(Used(), 1);

    Host::GameObject* b = manager->SpawnObject(bolt.get(), Host::Vector3(1, 2, 3), Host::Quaternion::identity());
    EXPECT_NE(b, a);
    EXPECT_EQ(b->transform()->position(), Host::Vector3(1, 2, 3));
    EXPECT_EQ(b->transform()->parent(), manager->transform());

    manager->ReleaseObject(a);
    EXPECT_FALSE(a->activeSelf());
    // The other instance is still out, so only the released one can be returned and the total
    // stays at 2.
    EXPECT_EQ(manager->SpawnObject(bolt.get()), a);  // no new instance once one is idle
    EXPECT_EQ(Total(), 2);

    EXPECT_EQ(manager->SpawnObject(nullptr), nullptr);
    EXPECT_EQ(logs().Count("[ObjectPoolManager] 预制体为null，无法生成对象！", Host::LogType::Error), 1);
}

TEST_F(ObjectPoolManagerTest, DoubleAndForeignReleasesDeactivateAndLogAndKeepTheCounts) {
    Host::GameObject* a = manager->SpawnObject(bolt.get());
    manager->ReleaseObject(a);
    // Switched on by hand so that the check below shows the refused second release still
    // deactivates it.
    a->SetActive(true);
    manager->ReleaseObject(a);
    EXPECT_FALSE(a->activeSelf());
    const std::string line = "[ObjectPoolManager] No pool contains the object: " + a->name() +
                             " (This might indicate a double release or state issue)";
    EXPECT_EQ(logs().Count(line, Host::LogType::Error), 1);
    // Still 0 in use: the second release did not count down again.
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(Total(), 1);

    Host::GameObject* stranger = Create("Stranger");
    manager->ReleaseObject(stranger);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(logs().Count("No pool contains the object: Stranger", Host::LogType::Error), 1);

    manager->ReleaseObject(nullptr);
    // Still the two lines from the double release and the stranger: releasing null logs nothing of
    // this kind.
    EXPECT_EQ(logs().Count("No pool contains"), 2);
}

TEST_F(ObjectPoolManagerTest, ASecondWarmLogsAndTheNewPoolServesLaterSpawns) {
    manager->WarmPool(bolt.get(), 2);
    Host::GameObject* fromFirst = manager->SpawnObject(bolt.get());
    manager->WarmPool(bolt.get(), 3);
    EXPECT_EQ(logs().Count("Pool for prefab Bolt has already been created", Host::LogType::Log), 1);
    // The new pool of 3 takes the place of the first pool of 2, neither adding to it nor counting
    // its instance that is still out.
    EXPECT_EQ(Total(), 3);
    EXPECT_EQ(Used(), 0);
    Host::GameObject* fromSecond = manager->SpawnObject(bolt.get());
    EXPECT_NE(fromSecond, fromFirst);
    EXPECT_EQ(Used(), 1);
    // The first pool's instance goes back to its own pool, not the new one.
    manager->ReleaseObject(fromFirst);
    // The one in use is the new pool's own instance; a release counted there would have made this
    // 0.
    EXPECT_EQ(Used(), 1);
    EXPECT_EQ(logs().Count("No pool contains"), 0);
}

TEST_F(ObjectPoolManagerTest, DestroyedInstancesAreNeverHandedOut) {
    manager->WarmPool(bolt.get(), 2);
    Host::GameObject* busy = manager->SpawnObject(bolt.get());
    world().DestroyImmediate(busy);
    EXPECT_EQ(Used(), 1);  // its container stays busy

    // An idle instance destroyed behind the pool's back is replaced, not handed out.
    std::vector<Host::GameObject*> idle;
    // Pooled instances are children of the manager, so the idle one can be reached here without
    // asking the pool. The destroyed one has already left the hierarchy, hence exactly one child.
    for (int i = 0; i < manager->transform()->childCount(); ++i)
        idle.push_back(manager->transform()->GetChild(i)->gameObject());
    ASSERT_EQ(idle.size(), 1u);
    world().DestroyImmediate(idle[0]);
    Host::GameObject* next = manager->SpawnObject(bolt.get());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Host::IsAlive(next));
    // The replacement went into the idle container, so the total stays at 2. Both count as used:
    // the one whose instance was destroyed while out, and this one.
    EXPECT_EQ(Total(), 2);
    EXPECT_EQ(Used(), 2);

    // With every container busy a new instance is made.
    EXPECT_NE(manager->SpawnObject(bolt.get()), nullptr);
    EXPECT_EQ(Total(), 3);
}

TEST_F(ObjectPoolManagerTest, AReleasedInstanceOutlivesTheObjectItWasMovedUnder) {
    Host::GameObject* effect = manager->SpawnObject(bolt.get());
    Host::GameObject* enemy = Create("Enemy");
    effect->transform()->SetParent(enemy->transform(), false);
    manager->ReleaseObject(effect);
    // The handle is taken before the enemy goes, so survival can be checked before the raw pointer
    // is used again. Destroying an object takes its children along, so the effect lives only
    // because its release moved it back under the manager.
    Host::Ref<Host::GameObject> handle = effect;
    world().DestroyImmediate(enemy);
    ASSERT_TRUE(Host::IsAlive(handle));
    EXPECT_EQ(effect->transform()->parent(), manager->transform());
    EXPECT_EQ(manager->SpawnObject(bolt.get()), effect);
}

TEST_F(ObjectPoolManagerTest, TheUsagePrintoutComesOncePerFrameAfterChanges) {
    manager->SetIsLogUsedPoolObject(true);
    Host::GameObject* a = manager->SpawnObject(bolt.get());
    manager->ReleaseObject(a);
    Step();
    // Spawn and release are two changes in one frame, yet one line results, showing the counts
    // after both: 0 in use of 1.
    const char* line = "Object Pool for Prefab: Bolt In Use: 0 Total 1";
    EXPECT_EQ(logs().Count(line, Host::LogType::Log), 1);
    Step();
    EXPECT_EQ(logs().Count("Object Pool for Prefab"), 1);  // nothing changed since
}

}  // namespace
