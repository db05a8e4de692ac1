#include "game/Script/Qor/MiniGames/Public/Script/FSM/StateBase.h"

#include <typeinfo>

#include "common/Runtime/Debug/DExtensions.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/base/TypeName.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace MiniGame::Common {

void StateBase::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_OnDestroy);
    m_BaseStatus = BaseStatus::Destroyed;
    owner = nullptr;
}

void StateBase::OnUpdate(float deltaTime) {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_OnUpdate, deltaTime);
}

void StateBase::OnEnter(StateBase* /*previous*/, const StateArgs* /*args*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_OnEnter);
}

void StateBase::OnExit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_OnExit);
}

void StateBase::Execute(StateMachine* machine) {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_Execute);
    owner = machine;
}

void StateBase::Awake(const StateArgs* /*args*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_Awake);
    m_BaseStatus = BaseStatus::Awoke;
}

StateMachine* StateBase::GetOwner() const {
    BRASK_PATCH_HOOK(PatchNo::StateBase_GetOwner, StateMachine*);
    return owner;
}

std::string StateBase::GetStateName() const {
    BRASK_PATCH_HOOK(PatchNo::StateBase_GetStateName, std::string);
    return Host::ShortTypeNameOf(typeid(*this));
}

namespace {
void Trace(const StateBase& self, const StateBase* other, const std::string& prefix, const char* step,
           const char* member) {
    const Qor::D* d = Qor::D::I();
    if (!d) return;
    std::string line = prefix.empty() ? std::string() : prefix + " => ";
    line += self.GetStateName() + step + (other ? other->GetStateName() : std::string());
    Qor::DExtensions::Log(*d, line, member);
}
}  // namespace

void StateBase::LogOnEnter(const StateBase* previous, const std::string& prefix) const {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_LogOnEnter, prefix);
    Trace(*this, previous, prefix, ":OnEnter from ", "LogOnEnter");
}

void StateBase::LogOnExit(const StateBase* next, const std::string& prefix) const {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateBase_LogOnExit, prefix);
    Trace(*this, next, prefix, ":OnExit to ", "LogOnExit");
}

}  // namespace MiniGame::Common
