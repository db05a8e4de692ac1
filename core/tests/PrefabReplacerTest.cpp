/*
 * Checks a placeholder component that loads a template and puts an instance of it under its own
 * object. Activating the placeholder starts the load, either at once or over a few frames.
 * Disabling it then hides or destroys the instance, depending on a flag. The tests watch the child
 * count and the instance to catch duplicates and leftovers.
 */
#include <gtest/gtest.h>

#include "core/Runtime/Utils/PrefabReplacer.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/LogCapture.h"

namespace {

using Host::GameObject;

class PrefabReplacerTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Position, scale and layer differ on purpose from what the tests expect afterwards, so a
        // value that was not reset or taken over shows up.
        WriteContent("Resources/prefab/Coin.json", R"({"template": {"name": "Coin", "layer": 0,
            "transform": {"position": [4, 5, 6], "scale": [2, 2, 2]},
            "children": [{"name": "Glow", "active": false}]}})");
    }

    // A placeholder on layer 5 whose replacer is configured before it first wakes.
    PrefabReplacer* Placeholder(const std::string& path, bool loadAsync, bool unloadPrefab) {
        GameObject* go = world().CreateGameObject("Slot");
        go->SetLayer(5);
        go->transform()->SetPosition({1, 1, 1});
        go->SetActive(false);
        auto* r = go->AddComponent<PrefabReplacer>();
        r->prefab = path;
        r->loadAsync = loadAsync;
        r->unloadPrefab = unloadPrefab;
        // Activation starts the load, which is why the fields are set first. A synchronous load is
        // finished when this returns.
        go->SetActive(true);
        return r;
    }
};

TEST_F(PrefabReplacerTest, LoadsTheTemplateAsAChildOnTheOwnLayer) {
    for (bool loadAsync : {false, true}) {
        PrefabReplacer* r = Placeholder("prefab/Coin", loadAsync, true);
        // The asynchronous load needs some frames; the synchronous one is already done.
        Step(3);
        ASSERT_TRUE(r->IsLoaded()) << loadAsync;
        GameObject* coin = r->Instance();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->transform()->parent(), r->transform());
        EXPECT_EQ(coin->transform()->localPosition().x, 0.0f);
        EXPECT_EQ(coin->transform()->localScale().x, 1.0f);
        EXPECT_EQ(coin->layer(), 5);
        ASSERT_EQ(coin->transform()->childCount(), 1);
        // The layer must reach the children too, even one that is inactive like this.
        EXPECT_EQ(coin->transform()->GetChild(0)->gameObject()->layer(), 5);
    }
}

TEST_F(PrefabReplacerTest, DisableAndEnableReloadsOnlyWhenUnloading) {
    for (bool unloadPrefab : {true, false}) {
        PrefabReplacer* r = Placeholder("prefab/Coin", false, unloadPrefab);
        // Held as a Ref because it turns false once the object is destroyed, which a raw pointer
        // could not show.
        Host::Ref<GameObject> first = r->Instance();
        ASSERT_TRUE(first);
        r->SetEnabled(false);
        Step();
        EXPECT_EQ(static_cast<bool>(first), !unloadPrefab);
        // Stays true even when the instance was destroyed, so it does not tell whether an instance
        // exists right now.
        EXPECT_TRUE(r->IsLoaded());
        r->SetEnabled(true);
        ASSERT_NE(r->Instance(), nullptr);
        EXPECT_EQ(r->Instance() == first.Get(), !unloadPrefab) << unloadPrefab;
        // Within one frame as well: the fresh instance replaces the one about to go.
        r->SetEnabled(false);
        r->SetEnabled(true);
        // Destruction takes effect with the step, so the old instance must be gone and just the
        // new one left.
        Step();
        EXPECT_TRUE(Host::IsAlive(r->Instance())) << unloadPrefab;
        EXPECT_EQ(r->transform()->childCount(), 1) << unloadPrefab;
    }
}

TEST_F(PrefabReplacerTest, AnEnableDuringALoadStartsNoSecondOne) {
    // The load is still under way when the component is switched off and on. One child at the end
    // shows that the pending load went on and no second one was started.
    PrefabReplacer* r = Placeholder("prefab/Coin", true, true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    Step(3);
    ASSERT_TRUE(r->IsLoaded());
    EXPECT_EQ(r->transform()->childCount(), 1);
    EXPECT_EQ(r->Instance(), r->transform()->GetChild(0)->gameObject());
}

TEST_F(PrefabReplacerTest, MissingTemplateIsAnErrorAndEmptyPathNothing) {
    Host::Testing::LogCapture log;
    PrefabReplacer* missing = Placeholder("prefab/Nothing", false, true);
    PrefabReplacer* empty = Placeholder("", false, true);
    Step();
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_EQ(log.Count("[PrefabReplacer] Failed to load game object 'prefab/Nothing'"), 1);
    EXPECT_FALSE(empty->IsLoaded());
    // The total is still the one error from the missing template, so the empty path logged
    // nothing.
    EXPECT_EQ(log.Count("[PrefabReplacer]"), 1);
}

}  // namespace
