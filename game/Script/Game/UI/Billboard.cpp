/*
 * Copies the main camera's forward direction to the object on each Update; without a main camera
 * the last direction stays.
 */
#include "game/Script/Game/UI/Billboard.h"

#include "host/object/Transform.h"
#include "host/render/Camera.h"

const Host::TypeRegistration Billboard::reflection_ =
    Host::RegisterType<Billboard>("Billboard").Base<Host::Behaviour>();

void Billboard::Update() {
    if (Host::Camera* camera = Host::Camera::main()) transform()->SetForward(camera->transform()->forward());
}
