/*
 * Keeps the life-cycle stage of a mini-game object: each callback overwrites the stored status,
 * and the queries compare against it. The callbacks do not check which stage they come from, so
 * the status tells the last one that ran.
 */
#include "game/Script/Qor/MiniGames/Public/Script/Base/ObjectBase.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace MiniGame::Common {

void ObjectBase::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ObjectBase_Awake);
    m_BaseStatus = BaseStatus::Awoke;
}

void ObjectBase::OnDestroying() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ObjectBase_OnDestroying);
    m_BaseStatus = BaseStatus::Destroying;
}

void ObjectBase::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ObjectBase_OnDestroy);
    m_BaseStatus = BaseStatus::Destroyed;
}

// True only from OnDestroying until OnDestroy; after that this is false again and IsDestroyed is
// true.
bool ObjectBase::IsDestroying() const {
    BRASK_PATCH_HOOK(PatchNo::ObjectBase_IsDestroying, bool);
    return m_BaseStatus == BaseStatus::Destroying;
}

bool ObjectBase::IsDestroyed() const {
    BRASK_PATCH_HOOK(PatchNo::ObjectBase_IsDestroyed, bool);
    return m_BaseStatus == BaseStatus::Destroyed;
}

std::string ObjectBase::GetBaseStatusString() const {
    BRASK_PATCH_HOOK(PatchNo::ObjectBase_GetBaseStatusString, std::string);
    switch (m_BaseStatus) {
        case BaseStatus::Default: return "Default";
        case BaseStatus::Awoke: return "Awoke";
        case BaseStatus::Destroying: return "Destroying";
        case BaseStatus::Destroyed: return "Destroyed";
    }
    // Reached only by a value outside the four named ones, which is written as its number.
    return std::to_string(static_cast<int>(m_BaseStatus));
}

}  // namespace MiniGame::Common
