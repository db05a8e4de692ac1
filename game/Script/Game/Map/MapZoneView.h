// What the prayer and seal zones share about the one view each opens: whether it is still busy
// with the current task, closing it, and keeping it over the zone. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"

class Unit;

namespace MapZoneView {

// The zone's view still exists and the current task belongs to the zone's actor.
bool IsBusy(const Host::Ref<Host::GameObject>& view, const Unit* unit);
// Closes the view when it still exists, and forgets it.
void Close(Host::Ref<Host::GameObject>& view);
// Keeps a shown view at the main camera's screen point of `anchor` + `offset`.
void Place(Host::GameObject* view, const Host::Vector3& anchor, const Host::Vector3& offset);

}  // namespace MapZoneView
