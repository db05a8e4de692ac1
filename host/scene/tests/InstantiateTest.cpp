/*
 * Copies live objects and JSON templates with Instantiate, then checks the copies' references,
 * placement and start-up calls. Behaviours append a line to the shared Calls() log when they wake
 * or are enabled, so the order of those calls can be compared as a list of strings. The log
 * outlives a single test, which is why the fixture empties it both before and after each one.
 * Template tests first write a file under Resources and load it by path, then instantiate the
 * loaded Template.
 */
#include <gtest/gtest.h>

#include "host/assets/Resources.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/scene/tests/SceneTypes.h"
#include "host/testing/ContentFixture.h"

namespace SceneTest {
namespace {

using namespace Host;
using Host::Testing::Calls;

class InstantiateTest : public Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Calls().clear();
    }
    void TearDown() override {
        Calls().clear();
        ContentFixture::TearDown();
    }
};

TEST_F(InstantiateTest, CopyRemapsReferencesInsideTheHierarchy) {
    GameObject* enemy = Create("Enemy");
    GameObject* hero = Create("Hero");
    GameObject* gun = Create("Gun");
    gun->transform()->SetParent(hero->transform(), false);
    gun->transform()->SetLocalPosition({0, 1, 0});
    hero->transform()->SetPosition({5, 0, 0});
    // The unit is added before the manager, so the manager waking first in the check below cannot
    // come from the order of adding.
    Unit* u = hero->AddComponent<Unit>();
    Manager* m = gun->AddComponent<Manager>();
    m->player = u;
    u->hp = 42;
    u->SetSecret(7);
    u->loot = {{"gem", 3}};
    u->target = enemy;  // outside the copied hierarchy: kept
    u->buddy = u;       // inside: remapped
    u->firePoint = gun->transform();
    u->allies = {hero, enemy, gun};
    // Drops whatever the originals logged while they were set up; the comparison below must see
    // the copy's calls alone.
    Calls().clear();

    GameObject* copy = Instantiate(hero, {.position = Vector3(0, 0, 9)});
    ASSERT_NE(copy, nullptr);
    // Created and enabled before Instantiate returned, the manager first by execution order.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Gun.Awake", "Gun.OnEnable", "Hero(Clone).Awake", "Hero(Clone).OnEnable"}));
    EXPECT_EQ(copy->name(), "Hero(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(0, 0, 9));
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* gunCopy = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(gunCopy->name(), "Gun");
    EXPECT_NE(gunCopy, gun);
    // The given position places the root only. The child keeps its local offset of (0, 1, 0) under
    // the moved root.
    EXPECT_EQ(gunCopy->transform()->localPosition(), Vector3(0, 1, 0));

    Unit* uc = copy->GetComponent<Unit>();
    ASSERT_NE(uc, nullptr);
    EXPECT_EQ(uc->hp, 42);
    EXPECT_EQ(uc->Secret(), 7);
    EXPECT_EQ(uc->loot, u->loot);
    EXPECT_EQ(uc->target.Get(), enemy);
    EXPECT_EQ(uc->buddy.Get(), uc);
    EXPECT_EQ(uc->firePoint.Get(), gunCopy->transform());
    ASSERT_EQ(uc->allies.size(), 3u);
    EXPECT_EQ(uc->allies[0].Get(), copy);
    EXPECT_EQ(uc->allies[1].Get(), enemy);
    EXPECT_EQ(uc->allies[2].Get(), gunCopy);
    EXPECT_EQ(gunCopy->GetComponent<Manager>()->player.Get(), uc);
    // The original is written once and the copy read once, so the before-save step shows on the
    // original and the after-load step on the copy.
    EXPECT_EQ(uc->afterLoads, 1);
    EXPECT_EQ(u->beforeSaves, 1);
    // The original is untouched.
    EXPECT_EQ(u->buddy.Get(), u);
    EXPECT_EQ(hero->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(InstantiateTest, PlacementUnderAParent) {
    GameObject* holder = Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* original = Create("Thing");
    GameObject* outer = Create("Outer");
    outer->transform()->SetPosition({0, 5, 0});
    original->transform()->SetParent(outer->transform(), false);
    original->transform()->SetLocalPosition({1, 0, 0});  // world (1, 5, 0)

    struct Case {
        const char* what;
        InstantiateOptions options;
        Vector3 world;
    };
    // The original stands at (0, 5, 0) + (1, 0, 0) = (1, 5, 0) in the world. Taken as a local
    // placement under the holder, its (1, 0, 0) becomes (10, 0, 0) + (1, 0, 0) = (11, 0, 0). A
    // given position counts as a world position even with a parent, hence (0, 0, 2) and not (10,
    // 0, 2).
    const Case cases[] = {
        {"root keeps the world placement", {}, {1, 5, 0}},
        {"local placement under the parent", {.parent = holder->transform()}, {11, 0, 0}},
        {"world placement under the parent", {.parent = holder->transform(), .worldPositionStays = true}, {1, 5, 0}},
        {"given position under the parent", {.parent = holder->transform(), .position = Vector3(0, 0, 2)}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        GameObject* copy = Instantiate(original, c.options);
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_EQ(copy->transform()->position(), c.world) << c.what;
        // With no parent in the options this expects null: the copy becomes a root and does not
        // join the original under Outer.
        EXPECT_EQ(copy->transform()->parent(), c.options.parent) << c.what;
        EXPECT_EQ(copy->scene(), holder->scene()) << c.what;
    }
}

TEST_F(InstantiateTest, TemplatesGiveIndependentCopies) {
    WriteContent("Resources/prefab/Guard.json", R"({"template": {"name": "Guard", "id": "g",
        "transform": {"position": [0, 0, 1]},
        "components": [{"type": "Test.Unit", "fields": {"hp": 5, "title": "guard", "path": [1, 2],
                                                         "buddy": {"ref": "g", "component": 0},
                                                         "firePoint": {"ref": "muzzle"}}}],
        "children": [{"id": "muzzle", "name": "Muzzle"}]}})");
    auto guard = Resources::Load<Template>("prefab/Guard");
    ASSERT_NE(guard, nullptr);
    GameObject* parent = Create("Squad");
    parent->transform()->SetPosition({3, 0, 0});

    // The ids "g" and "muzzle" are used by both copies without clashing, because each build
    // resolves them among its own objects.
    GameObject* a = Instantiate(*guard);
    GameObject* b = Instantiate(*guard, {.parent = parent->transform()});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Guard(Clone)");
    EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 1));
    // The template's (0, 0, 1) is local to the parent at (3, 0, 0), which gives (3, 0, 1).
    EXPECT_EQ(b->transform()->position(), Vector3(3, 0, 1));
    Unit* ua = a->GetComponent<Unit>();
    Unit* ub = b->GetComponent<Unit>();
    ASSERT_TRUE(ua && ub);
    EXPECT_EQ(ua->hp, ub->hp);
    EXPECT_EQ(ua->title, ub->title);
    EXPECT_EQ(ua->path, ub->path);
    EXPECT_EQ(ua->buddy.Get(), ua);
    EXPECT_EQ(ub->buddy.Get(), ub);
    EXPECT_EQ(ua->firePoint->gameObject()->transform()->parent(), a->transform());
    EXPECT_EQ(ub->firePoint->gameObject()->transform()->parent(), b->transform());
    // Changes one copy after both exist, so a list shared between them would show up in the other.
    ua->hp = 1;
    ua->path.push_back(3);
    EXPECT_EQ(ub->hp, 5);
    EXPECT_EQ(ub->path, (std::vector<int>{1, 2}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Guard(Clone).Awake", "Guard(Clone).OnEnable", "Guard(Clone).Awake",
                                                 "Guard(Clone).OnEnable"}));

    // A destroyed template gives none.
    world().Destroy(guard.get());
    // The destroy takes effect by the end of this step. The guard pointer still holds the object,
    // so it can be dereferenced below to show that a destroyed template is refused.
    Step();
    EXPECT_EQ(Instantiate(*guard), nullptr);
}

TEST_F(InstantiateTest, BrokenTemplatesBuildNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"template": {"name": {"first": "Guard"}}})", "template \"prefab/Broken\": objects[0].name is not a text"},
        {R"({"template": {"name": "Guard", "children": [{"name": 7}]}})", "objects[0].children[0].name is not a text"},
    };
    for (const Case& c : cases) {
        logs().Clear();
        WriteContent("Resources/prefab/Broken.json", c.text);
        auto broken = Resources::Load<Template>("prefab/Broken");
        // A name of the wrong kind does not stop the load; it is reported when the template is
        // instantiated.
        ASSERT_NE(broken, nullptr) << c.text;
        const std::size_t before = world().AllObjects().size();
        EXPECT_EQ(Instantiate(*broken), nullptr) << c.text;
        EXPECT_TRUE(logs().Contains(c.error, LogType::Error)) << c.text;
        // In the second case the root is well formed and only its child is wrong, so an equal
        // count shows that no half-built root is left behind.
        EXPECT_EQ(world().AllObjects().size(), before) << c.text;
        // Both cases use the same path, so the loaded template is dropped to make the next round
        // read its own text.
        Resources::UnloadAll();
    }
}

}  // namespace
}  // namespace SceneTest
