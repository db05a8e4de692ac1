/*
 * Turns physics trigger events of objects tagged "Resource" into calls on the hero, one for
 * entering range and one for leaving it. Awake looks up the hero and the capsule once; the
 * handlers and the size setters then work through these references and do nothing while the one
 * they need is empty.
 */
#include "game/Script/Game/Unit/Behaviour/PlayerResourceTrigger.h"

#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "host/object/GameObject.h"

const Host::TypeRegistration PlayerResourceTrigger::reflection_ =
    Host::RegisterType<PlayerResourceTrigger>("PlayerResourceTrigger").Base<Host::Behaviour>();

void PlayerResourceTrigger::Awake() {
    // The hero is fetched only here, so the map manager and its hero must exist before this runs;
    // otherwise neither handler reports anything.
    if (MapManager* map = MapManager::I()) player = map->player.Get();
    capsuleCollider = GetComponent<Host::CapsuleCollider>();
}

void PlayerResourceTrigger::SetRadius(float radius) {
    if (Host::CapsuleCollider* c = capsuleCollider.Get()) c->SetRadius(radius);
}

void PlayerResourceTrigger::SetHeight(float height) {
    if (Host::CapsuleCollider* c = capsuleCollider.Get()) c->SetHeight(height);
}

void PlayerResourceTrigger::SetCenter(Host::Vector3 center) {
    if (Host::CapsuleCollider* c = capsuleCollider.Get()) c->SetCenter(center);
}

void PlayerResourceTrigger::OnTriggerEnter(Host::Collider* other) {
    PlayerBehaviour* hero = player.Get();
    if (hero && other && other->gameObject()->CompareTag("Resource"))
        hero->OnResourceInRange(other->GetComponent<ResourceBehavicour>());
}

void PlayerResourceTrigger::OnTriggerExit(Host::Collider* other) {
    PlayerBehaviour* hero = player.Get();
    if (hero && other && other->gameObject()->CompareTag("Resource"))
        hero->OnResourceOutRange(other->GetComponent<ResourceBehavicour>());
}
