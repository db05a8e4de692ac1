// WorkshopUpgrade: the workshop zone on an Object-type map unit, which the map registry finds by
// the unit's actor id. Only its type is relied on so far; the zone itself comes with the workshop
// views. Main thread.
#pragma once

#include "host/object/Component.h"

class WorkshopUpgrade : public Host::Behaviour {};
