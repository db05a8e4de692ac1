#include "game/Script/Qor/MiniGames/Public/Script/StateMachine/StateMachine.h"

#include <typeinfo>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace MiniGame::Common {

StateMachine::StateMachine(StateMachineTransitionMode mode, StateMachineCacheMode cacheMode)
    : mode(mode), cacheMode(cacheMode) {}

void StateMachine::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateMachine_Awake);
    m_BaseStatus = BaseStatus::Awoke;
}

void StateMachine::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateMachine_OnDestroy);
    m_BaseStatus = BaseStatus::Destroyed;
    if (cachedStats) {
        if (curState) curState->OnExit();
        for (auto& [type, state] : *cachedStats) state->OnDestroy();
        cachedStats.reset();
        return;
    }
    if (curState) {
        curState->OnExit();
        curState->OnDestroy();
    }
    curState.reset();
}

void StateMachine::ChangeTo(std::type_index type, const std::function<std::shared_ptr<StateBase>()>& make,
                            const StateArgs* args) {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateMachine_ChangeTo);
    if (mode == StateMachineTransitionMode::Coroutine) return;
    if (!make) throw std::invalid_argument("State type is not a subclass of StateBase");
    std::shared_ptr<StateBase> previous = curState;
    if (cacheMode == StateMachineCacheMode::NoCache) {
        std::shared_ptr<StateBase> next = make();
        next->Execute(this);
        if (previous) {
            previous->OnExit();
            previous->OnDestroy();
        }
        curState = next;
        next->Awake(args);
        next->OnEnter(previous.get(), nullptr);
        return;
    }
    if (!cachedStats)
        cachedStats = std::make_unique<std::vector<std::pair<std::type_index, std::shared_ptr<StateBase>>>>();
    std::shared_ptr<StateBase> next;
    for (auto& [t, state] : *cachedStats)
        if (t == type) next = state;
    const bool created = !next;
    if (created) {
        next = make();
        next->Execute(this);
        cachedStats->emplace_back(type, next);
    }
    if (previous) previous->OnExit();
    curState = next;
    if (created) next->Awake(args);
    next->OnEnter(previous.get(), args);
}

void StateMachine::Update(float deltaTime) {
    BRASK_PATCH_HOOK_VOID(PatchNo::StateMachine_Update, deltaTime);
    if (curState) curState->OnUpdate(deltaTime);
}

StateBase* StateMachine::GetCurState() const {
    BRASK_PATCH_HOOK(PatchNo::StateMachine_GetCurState, StateBase*);
    return curState.get();
}

bool StateMachine::IsState(std::type_index type) const {
    BRASK_PATCH_HOOK(PatchNo::StateMachine_IsState, bool);
    return curState && std::type_index(typeid(*curState)) == type;
}

}  // namespace MiniGame::Common
