#include "game/Script/Game/Map/FogObject.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration FogObject::reflection_ =
    Host::RegisterType<FogObject>("FogObject")
        .Base<Host::Behaviour>()
        .Field("_fogName", &FogObject::_fogName, Host::Visibility::Private)
        .Field("_fogId", &FogObject::_fogId, Host::Visibility::Private)
        .Field("_fogRenderer", &FogObject::_fogRenderer, Host::Visibility::Private)
        .Field("_isActive", &FogObject::_isActive, Host::Visibility::Private);

void FogObject::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_Awake);
    if (!_fogRenderer) _fogRenderer = GetComponent<Host::Renderer>();
    if (MapManager* map = MapManager::I()) map->AddFogObject(this);
}

void FogObject::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_OnDestroy);
    if (MapManager* map = MapManager::I()) map->RemoveFogObject(this);
}

void FogObject::Activate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_Activate);
    if (_isActive) return;
    _isActive = true;
    if (Host::Renderer* r = _fogRenderer.Get()) r->SetEnabled(true);
    Qor::D::Log("[FogObject] 迷雾 '" + _fogName + "' 已激活");
}

void FogObject::Deactivate(int navAgentType) {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_Deactivate, navAgentType);
    if (!_isActive) return;
    _isActive = false;
    if (Host::Renderer* r = _fogRenderer.Get()) r->SetEnabled(false);
    Qor::D::Log("[FogObject] 迷雾 '{0}' 开始反激活，导航代理类型: {1}", _fogName, navAgentType);
}
