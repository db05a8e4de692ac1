/*
 * Checks how components and objects are found: by exact type, base class or interface, through the
 * hierarchy, by name or path, and across the whole world. The tests change the world between
 * searches, since each answer must fit the world at the time of the call. World-wide results come
 * in object creation order, then component order within an object. Inactive objects are left out
 * of them unless the caller asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "host/testing/HostFixture.h"
#include "host/testing/Recorder.h"

namespace {

using namespace Host;
using Host::Testing::Recorder;

// Not a Component itself, so a search for it must test each component at run time and convert the
// pointer. In a Target the IHitable part need not share the Component's address.
struct IHitable {
    virtual ~IHitable() = default;
    virtual int Hit() = 0;
};
struct Target : Behaviour, IHitable {
    int Hit() override { return 7; }
};
// Adds nothing but a distinct type: a search for Target also finds a Special, but not the other
// way round.
struct Special : Target {};

class QueryTest : public Testing::HostFixture {};

TEST_F(QueryTest, ComponentsByDerivedTypeInterfaceAndHierarchy) {
    GameObject* root = Create("root");
    GameObject* mid = Create("mid");
    GameObject* leaf = Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    leaf->AddComponent<Special>();
    // Leaf keeps its own active flag but is now inactive in the hierarchy, which is what the child
    // search looks at.
    mid->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);  // under an inactive object
    ASSERT_NE(root->GetComponentInChildren<Target>(true), nullptr);
    // Asking the object directly works even while it is inactive.
    IHitable* hit = leaf->GetComponent<IHitable>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Hit(), 7);
    Ref<IHitable> hitRef(hit);
    mid->SetActive(true);
    root->AddComponent<Target>();
    // The upward search starts at the object itself, so leaf answers with its own Special, while
    // mid has no Target and climbs to root's.
    EXPECT_EQ(leaf->GetComponentInParent<Target>(), leaf->GetComponent<Target>());
    EXPECT_EQ(mid->GetComponentInParent<Target>(), root->GetComponent<Target>());
    world().DestroyImmediate(leaf);
    EXPECT_FALSE(hitRef);  // an interface handle reads none too
}

TEST_F(QueryTest, SceneSearchesAndFind) {
    GameObject* a = Create("Hero");
    a->AddComponent<Recorder>();
    GameObject* b = Create("Hero");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    GameObject* child = Create("ArrowPoint");
    child->transform()->SetParent(a->transform());

    EXPECT_EQ(world().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<Recorder>(true).size(), 2u);
    // Two objects share this name; b is switched off, so a is the answer.
    EXPECT_EQ(GameObject::Find("Hero"), a);
    // A leading slash ties the first name to a root object. The same path without it also
    // resolves.
    EXPECT_EQ(GameObject::Find("/Hero/ArrowPoint"), child);
    EXPECT_EQ(GameObject::Find("Hero/ArrowPoint"), child);
    EXPECT_EQ(GameObject::Find("/ArrowPoint"), nullptr);  // not a root
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);  // only active objects are found
}

// The searches by type answer for the world as it is at each call: components added, replaced
// and removed, objects made, switched off and destroyed between two searches, in creation order.
TEST_F(QueryTest, SearchesByTypeFollowTheWorldBetweenCalls) {
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    // A search stores its index, here an empty one, so the finds below also show that adding a
    // component makes a stored index stale.
    EXPECT_TRUE(world().FindObjectsOfType<IHitable>().empty());  // a miss first, for every type here
    EXPECT_EQ(world().FindObjectOfType<Target>(), nullptr);
    Special* special = b->AddComponent<Special>();
    Target* target = a->AddComponent<Target>();
    // special was added first, yet target leads: a is older than b, and object order counts before
    // the order in which components were added.
    EXPECT_EQ(world().FindObjectsOfType<IHitable>(), (std::vector<IHitable*>{target, special}));
    EXPECT_EQ(world().FindObjectOfType<Special>(), special);
    EXPECT_EQ(a->GetComponent<Special>(), nullptr) << "a Target is not a Special";

    Target* second = a->AddComponent<Target>();
    EXPECT_EQ(world().FindObjectsOfType<Target>(), (std::vector<Target*>{target, second, special}));
    world().DestroyImmediate(target);
    EXPECT_EQ(world().FindObjectOfType<Target>(), second);
    a->SetActive(false);
    // Switching an object off leaves the index as it is; activity is tested entry by entry at each
    // search.
    EXPECT_EQ(world().FindObjectsOfType<Target>(), std::vector<Target*>{special});
    EXPECT_EQ(world().FindObjectOfType<Target>(true), second);
    GameObject* c = Create("c");
    Target* third = c->AddComponent<Target>();
    const Component* bTransform = b->transform();  // compared only, once b is gone
    world().DestroyImmediate(b);
    EXPECT_EQ(world().FindObjectsOfType<Target>(), std::vector<Target*>{third});
    EXPECT_EQ(world().FindObjectsOfType<Target>(true), (std::vector<Target*>{second, third}));
    // Every component matches this type, transforms included, so the list can show both that b's
    // parts are gone and that nothing is listed twice.
    const std::vector<Component*> all = world().FindObjectsOfType<Component>(true);
    for (const Component* gone : std::initializer_list<const Component*>{special, bTransform})
        EXPECT_EQ(std::count(all.begin(), all.end(), gone), 0);
    for (Component* here : std::initializer_list<Component*>{a->transform(), second, c->transform(), third})
        EXPECT_EQ(std::count(all.begin(), all.end(), here), 1);
}

// A caller's kept list holds just what the latest search found, whatever it held before.
TEST_F(QueryTest, SearchIntoAKeptListReplacesItsContent) {
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    Target* first = a->AddComponent<Target>();
    Target* second = b->AddComponent<Target>();
    std::vector<Target*> kept;
    // The component type is deduced from the list, so no template argument is needed.
    world().FindObjectsOfType(kept);
    EXPECT_EQ(kept, (std::vector<Target*>{first, second}));
    b->SetActive(false);
    // The list still holds both targets here; if it were not emptied first, the result would be
    // first, second, first.
    world().FindObjectsOfType(kept);
    EXPECT_EQ(kept, std::vector<Target*>{first});
    world().FindObjectsOfType(kept, true);
    EXPECT_EQ(kept, (std::vector<Target*>{first, second}));
    world().DestroyImmediate(a);
    Target* third = Create("c")->AddComponent<Target>();
    world().FindObjectsOfType(kept, true);
    EXPECT_EQ(kept, (std::vector<Target*>{second, third}));
    world().DestroyImmediate(b);
    world().DestroyImmediate(third->gameObject());
    // With no Target left, the search must still empty the two old pointers out of the list, since
    // their objects are gone.
    world().FindObjectsOfType(kept);
    EXPECT_TRUE(kept.empty());
}

}  // namespace
