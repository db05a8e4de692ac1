#include "host/ui/MeshText.h"

namespace Host {

const TypeRegistration MeshText::reflection_ =
    RegisterType<MeshText>("Host.MeshText").Base<Behaviour>().Module("Host").Field("text", &MeshText::text_);
const TypeRegistration WorldMeshText::reflection_ =
    RegisterType<WorldMeshText>("Host.WorldMeshText").Base<MeshText>().Module("Host");
const TypeRegistration UIMeshText::reflection_ =
    RegisterType<UIMeshText>("Host.UIMeshText").Base<MeshText>().Module("Host");

}  // namespace Host
