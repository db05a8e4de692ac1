#include "host/physics/CharacterJoint.h"

namespace Host {

const TypeRegistration CharacterJoint::reflection_ =
    RegisterType<CharacterJoint>("Host.CharacterJoint")
        .Base<Component>()
        .Module("Host")
        .Field("connectedBody", &CharacterJoint::connectedBody_, Visibility::Private)
        .Field("enableCollision", &CharacterJoint::enableCollision_, Visibility::Private);

// Out of line, so that the type's registration comes with every program that uses the type.
CharacterJoint::~CharacterJoint() = default;

}  // namespace Host
