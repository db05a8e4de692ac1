/*
 * Tells whether a zone's view is still in use, dismisses it and moves it over the zone, holding no
 * state of its own: each function works on the view the caller passes in.
 */
#include "game/Script/Game/Map/MapZoneView.h"

#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"

namespace MapZoneView {

bool IsBusy(const Host::Ref<Host::GameObject>& view, const Unit* unit) {
    if (!view) return false;
    const TaskManger* chain = TaskManger::I();
    const ITask* task = chain ? chain->CurrentTask() : nullptr;
    return task && unit && task->ActorId() == unit->ID();
}

void Close(Host::Ref<Host::GameObject>& view) {
    if (Host::GameObject* open = view.Get()) Brask::Domain::DismissView(open);
    // Cleared even when the object is already gone, so a later IsBusy or Close finds no view.
    view = nullptr;
}

void Place(Host::GameObject* view, const Host::Vector3& anchor, const Host::Vector3& offset) {
    const Host::Camera* camera = Host::Camera::main();
    if (!view || !view->activeSelf() || !camera) return;
    view->transform()->SetPosition(camera->WorldToScreenPoint(anchor + offset));
}

}  // namespace MapZoneView
