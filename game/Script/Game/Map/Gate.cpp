#include "game/Script/Game/Map/Gate.h"

#include "host/object/GameObject.h"
#include "host/physics/Collider.h"

const Host::TypeRegistration Gate::reflection_ = Host::RegisterType<Gate>("Gate")
                                                     .Base<Host::Behaviour>()
                                                     .Field("_oldBridge", &Gate::_oldBridge)
                                                     .Field("_newBridge", &Gate::_newBridge)
                                                     .Field("_brtidgeAnim", &Gate::_brtidgeAnim)
                                                     .Field("taskID", &Gate::taskID);

void Gate::ShowNewBridge() {
    if (Host::GameObject* old = _oldBridge.Get()) old->SetActive(false);
    if (Host::GameObject* bridge = _newBridge.Get()) bridge->SetActive(true);
    if (Host::GameObject* anim = _brtidgeAnim.Get()) anim->SetActive(true);
    if (Host::Collider* collider = GetComponent<Host::Collider>()) collider->SetEnabled(false);
}
