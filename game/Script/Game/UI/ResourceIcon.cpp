/*
 * Registers the slot component's fields by name and holds its destructor.
 */
#include "game/Script/Game/UI/ResourceIcon.h"

const Host::TypeRegistration ResourceIcon::reflection_ = Host::RegisterType<ResourceIcon>("ResourceIcon")
                                                             .Base<Host::Behaviour>()
                                                             .Field("icon", &ResourceIcon::icon)
                                                             .Field("numText", &ResourceIcon::numText)
                                                             .Field("resourceType", &ResourceIcon::resourceType)
                                                             .Field("finishIcon", &ResourceIcon::finishIcon)
                                                             .Field("root", &ResourceIcon::root);

// Defined beside reflection_, so when this source sits in a static library, linking the destructor
// also pulls in the registration's initialiser.
ResourceIcon::~ResourceIcon() = default;
