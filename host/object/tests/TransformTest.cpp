/*
 * Checks how transforms behave in a hierarchy: which parents are told when children come and go,
 * how world and local placement convert through a moved, turned and scaled parent, and how
 * lookups, sibling order and cycles are handled. Placements are compared with ExpectNear, since
 * rotation and scale bring rounding error.
 */
#include <gtest/gtest.h>

#include "host/testing/ExpectNear.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
using Testing::ExpectNear;

class TransformTest : public Testing::HostFixture {};

// Counts every call, so a test can tell one notice from two as well as from none.
class ChildrenCounter : public Behaviour {
public:
    int changes = 0;

protected:
    void OnTransformChildrenChanged() override { ++changes; }
};

TEST_F(TransformTest, ParentsHearChildrenAttachedAndDetachedWhileActiveAndEnabled) {
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    auto* ca = a->AddComponent<ChildrenCounter>();
    auto* cb = b->AddComponent<ChildrenCounter>();
    Transform* c = Create("c")->transform();
    c->SetParent(a->transform());
    EXPECT_EQ(ca->changes, 1);
    c->SetParent(b->transform());  // both parents hear it
    EXPECT_EQ(ca->changes, 2);
    EXPECT_EQ(cb->changes, 1);
    c->SetParent(b->transform());  // no change
    EXPECT_EQ(cb->changes, 1);
    // Two separate ways to fall silent: cb is disabled on an active object, while ca stays enabled
    // on an inactive one. Moving c from b to a would otherwise raise both counts.
    cb->SetEnabled(false);
    a->SetActive(false);
    c->SetParent(a->transform());
    EXPECT_EQ(ca->changes, 2);
    EXPECT_EQ(cb->changes, 1);
}

TEST_F(TransformTest, WorldPlacementThroughParents) {
    Transform* p = Create("p")->transform();
    Transform* c = Create("c")->transform();
    p->SetPosition({10, 0, 0});
    // The quarter turn about y takes forward (0, 0, 1) to (1, 0, 0), so the child's one unit,
    // doubled by the scale, lands at x = 10 + 2 = 12.
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    c->SetParent(p, false);
    c->SetLocalPosition({0, 0, 1});  // one unit forward of the parent, scaled by 2
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), Vector3::right());
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    // The offset from the parent is now (0, 5, 0); the turn leaves y alone and the scale of 2
    // makes it 2.5 locally.
    c->SetPosition({10, 5, 0});
    ExpectNear(c->localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* p = Create("p")->transform();
    p->SetPosition({0, 3, 0});
    Transform* a = Create("a")->transform();
    a->SetPosition({1, 1, 1});
    // Keeping the world place means the local y becomes 1 - 3 = -2.
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 1, 1});
    ExpectNear(a->localPosition(), {1, -2, 1});
    Transform* b = Create("b")->transform();
    b->SetLocalPosition({1, 1, 1});
    b->SetParent(p, false);
    ExpectNear(b->position(), {1, 4, 1});
    b->SetParent(nullptr, true);  // detach to the root keeping the world placement
    ExpectNear(b->position(), {1, 4, 1});
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(TransformTest, PathsSiblingsAndCycles) {
    Transform* root = Create("Panel")->transform();
    Transform* icon = Create("Icon")->transform();
    Transform* item = Create("ItemIcon")->transform();
    Transform* other = Create("Other")->transform();
    icon->SetParent(root);
    item->SetParent(icon);
    other->SetParent(root);
    EXPECT_EQ(root->Find("Icon/ItemIcon"), item);
    EXPECT_EQ(root->Find("ItemIcon"), nullptr);  // direct children only
    EXPECT_EQ(root->GetChild(1), other);
    other->SetAsFirstSibling();
    EXPECT_EQ(other->GetSiblingIndex(), 0);
    EXPECT_EQ(icon->GetSiblingIndex(), 1);
    // The chain is root, icon, item, so the call must be refused with an error and root left
    // without a parent.
    root->SetParent(item);  // would make a cycle
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(logs().Contains("its own descendant", LogType::Error));
}

}  // namespace
