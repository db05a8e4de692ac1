// UI_WorkshopUpgradeSuccessItem: one row of the workshop result view: a resource node the new
// hammer level can harvest, with the node's icon and the icon of what it yields. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Image.h"

class UI_WorkshopUpgradeSuccessItem : public Host::Behaviour {
public:
    // Draws the Res_Actor row `actorId`: its Actor_Icon, and the Icon_Name of its Res_Type's item.
    void SetActorImage(int actorId);

    // Scene references of the template.
    Host::Ref<Host::Image> _actorImage;
    Host::Ref<Host::Image> _resImage;

private:
    static const Host::TypeRegistration reflection_;
};
