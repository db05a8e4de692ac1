#include <gtest/gtest.h>

#include "host/testing/HostFixture.h"
#include "host/testing/Recorder.h"

namespace {

using namespace Host;
using Host::Testing::Recorder;

struct IHitable {
    virtual ~IHitable() = default;
    virtual int Hit() = 0;
};
struct Target : Behaviour, IHitable {
    int Hit() override { return 7; }
};
struct Special : Target {};

class QueryTest : public Testing::HostFixture {};

TEST_F(QueryTest, ComponentsByDerivedTypeInterfaceAndHierarchy) {
    GameObject* root = Create("root");
    GameObject* mid = Create("mid");
    GameObject* leaf = Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    leaf->AddComponent<Special>();
    mid->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);  // under an inactive object
    ASSERT_NE(root->GetComponentInChildren<Target>(true), nullptr);
    IHitable* hit = leaf->GetComponent<IHitable>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Hit(), 7);
    Ref<IHitable> hitRef(hit);
    mid->SetActive(true);
    root->AddComponent<Target>();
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
    EXPECT_EQ(GameObject::Find("Hero"), a);
    EXPECT_EQ(GameObject::Find("/Hero/ArrowPoint"), child);
    EXPECT_EQ(GameObject::Find("Hero/ArrowPoint"), child);
    EXPECT_EQ(GameObject::Find("/ArrowPoint"), nullptr);  // not a root
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);  // only active objects are found
}

}  // namespace
