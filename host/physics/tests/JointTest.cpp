/*
 * Checks that a joint's body reference in a template is resolved inside the copy being made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/assets/Template.h"
#include "host/object/Transform.h"
#include "host/physics/CharacterJoint.h"
#include "host/scene/Instantiate.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class JointTest : public Testing::HostFixture {};

// The reference names the object by id and the component by index, so "hips" with component 0 is
// the root's Rigidbody. Two copies are needed: with one, a link to the wrong copy could not show.
TEST_F(JointTest, AJointFromATemplateLeadsToTheCopysBody) {
    const Template ragdoll(nlohmann::json::parse(R"({"name": "Ragdoll", "id": "hips",
        "components": [{"type": "Host.Rigidbody"}],
        "children": [{"name": "Spine", "components": [{"type": "Host.Rigidbody"},
            {"type": "Host.CharacterJoint", "fields": {"connectedBody": {"ref": "hips", "component": 0},
                                                       "enableCollision": true}}]}]})"));
    GameObject* a = Instantiate(ragdoll);
    GameObject* b = Instantiate(ragdoll);
    ASSERT_TRUE(a && b);
    auto* joint = b->transform()->GetChild(0)->gameObject()->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // The second copy is checked, since a reference bound to the first would fail here.
    EXPECT_EQ(joint->connectedBody(), b->GetComponent<Rigidbody>());
    EXPECT_TRUE(joint->enableCollision());
    // Destroying one copy must leave the other's link in place.
    world().DestroyImmediate(b);
    EXPECT_NE(a->transform()->GetChild(0)->gameObject()->GetComponent<CharacterJoint>()->connectedBody(), nullptr);
}

}  // namespace
