/*
 * Works off three kinds of request, a state change, an overlay entry and an overlay exit, in one
 * coroutine that starts with a request and ends once nothing is pending. The request methods only
 * record what is wanted and call StartLoop; the stack and the current state change later, in
 * ChangeTo and the two overlay steps. After a wait the loop fetches the host's state again through
 * Live, because the host may have gone meanwhile. The cancellation thrown then passes through the
 * step handlers up to the loop, while other errors from preparing, entering or exiting are logged
 * and the pass goes on.
 */
#include "core/Runtime/GameState/GameStateManager.h"

#include <deque>
#include <exception>
#include <functional>
#include <typeinfo>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Utils/CoroutineMgr.h"
#include "host/base/CaughtException.h"
#include "host/base/OperationCanceled.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/TaskWaits.h"

namespace Qor::GameState {

namespace {

// The registrations are keyed by this object's address, so it must not be copied and has to
// unregister under the same key when the host's state goes.
struct ManagerState {
    explicit ManagerState(Host::EngineContext& /*engine*/) {
        FrameUpdateRegistry::RegisterUpdate(this, [](float) { GameStateManager::Update(); });
        FrameUpdateRegistry::RegisterLateUpdate(this, [](float) { GameStateManager::LateUpdate(); });
    }
    ~ManagerState() {
        FrameUpdateRegistry::UnregisterUpdate(this);
        FrameUpdateRegistry::UnregisterLateUpdate(this);
    }
    ManagerState(const ManagerState&) = delete;
    ManagerState& operator=(const ManagerState&) = delete;

    Host::Event<IGAState*> OnEnterAdditiveState;
    Host::Event<IGAState*> OnExitAdditiveState;
    Host::Event<GSBase*> OnEnterGameState;
    // Switched before the new state's Prepare runs, so the frame updates already reach a state
    // that is still preparing or entering.
    GameStateManager::StatePtr CurrentState;
    // Bottom to top: the last element is the overlay on top.
    std::vector<GameStateManager::AdditivePtr> m_AdditiveStates;
    // True from the loop's first pass until it finds nothing left to do; it keeps a second loop
    // from starting.
    bool m_Iterating = false;
    std::deque<GameStateManager::StatePtr> m_States;
    std::deque<GameStateManager::AdditivePtr> m_GasStates;
    // Pops are counted, not tied to an overlay, so each one takes whatever is on top when its turn
    // comes.
    int m_NeedExitGasStateCnt = 0;
};
Host::EngineLocal<ManagerState> g_state;

// The running host's state after a wait; a host that has gone ends the loop as a cancellation.
ManagerState& Live() {
    ManagerState* s = g_state.Peek();
    if (!s) throw Host::OperationCanceled();
    return *s;
}

template <typename T>
std::string TypeName(const T* object) {
    // Dereferencing inside typeid gives the object's dynamic type, so the logs name the concrete
    // state and not the interface.
    return object ? Host::ShortTypeNameOf(typeid(*object)) : "Null";
}

std::string ErrorText(const std::exception_ptr& error) {
    const auto caught = Host::CaughtException::Of(error);
    return caught.isStandard ? caught.message : "Unknown error";
}

void Debug(const std::string& msg) {
    if (D* d = D::I()) DExtensions::Log(*d, msg, "IterationState");
}

// Runs `call`; what it throws (but a cancellation) is logged. False when it threw.
template <typename F>
bool Guarded(F&& call) {
    try {
        call();
        return true;
    } catch (const Host::OperationCanceled&) {
        // Must come before the catch-all, which would otherwise log the cancellation and let the
        // loop run on without a host.
        throw;
    } catch (...) {
        D::Error(ErrorText(std::current_exception()));
        return false;
    }
}

// Starts a step and awaits it, then runs `then`; what either throws (but a cancellation) is logged
// and the caller goes on.
Host::Task<> Logged(std::function<Host::Task<>()> start, std::function<void()> then = nullptr) {
    try {
        // Called inside the try so that an error thrown while the task is being made is logged
        // like one thrown while it runs.
        auto step = start();
        co_await step;
        // Skipped when the step threw, so the entered events are raised only for entries that
        // succeeded.
        if (then) then();
    } catch (const Host::OperationCanceled&) {
        throw;
    } catch (...) {
        D::Error(ErrorText(std::current_exception()));
    }
}

// `inner` step by step, its waits yielded on, and what it throws kept in `error` instead of
// reaching the routine host.
Host::Routine Catching(Host::Routine inner, std::shared_ptr<std::exception_ptr> error) {
    for (;;) {
        bool more = false;
        try {
            more = inner.MoveNext();
        } catch (...) {
            *error = std::current_exception();
            co_return;
        }
        if (!more) co_return;
        // Hands on whatever the inner routine waits for, so its timing stays the same as if it ran
        // unwrapped.
        co_yield inner.Current();
    }
}

// Runs an overlay's routine on the framework's routine host to its end; rethrows what it threw.
Host::Task<> RunToEnd(Host::Routine routine) {
    // Shared between this task and the wrapped routine, so the slot lives as long as either of
    // them needs it.
    auto error = std::make_shared<std::exception_ptr>();
    const Host::RoutineHandle handle =
        CoroutineMgr::StartCoroutine(Catching(std::move(routine), error), CoroutineMgr::GetUniqueName("GAState"));
    // A routine without waits can be over by now, and then no wait is needed.
    if (handle.IsRunning()) {
        auto ended = Host::WaitUntilAsync([handle] { return !handle.IsRunning(); });
        co_await ended;
    }
    if (*error) std::rethrow_exception(*error);
}

// One state change (step 3 of a pass): the overlays exit, the old state exits, then the new one
// is prepared and entered.
Host::Task<> ChangeTo(GameStateManager::StatePtr stage) {
    // Ends even when an overlay's exit fails, because the overlay leaves the stack before its exit
    // runs.
    while (!Live().m_AdditiveStates.empty()) {
        auto exited = GameStateManager::ExitAdditiveState();
        co_await exited;
    }
    // The copied pointer keeps the old state alive through its exit. It also stays the current
    // state until the wait below is over.
    if (const auto current = Live().CurrentState) {
        Debug("State Exit: " + TypeName(current.get()) + ".");
        // A failed exit goes on without the frame's wait.
        if (Guarded([&] { current->Exit(); })) {
            auto frame = Host::NextFrame();
            co_await frame;
        }
    }
    ManagerState& s = Live();
    // Equal only when the requested state is still the current one, as after ReenterCurrentStage;
    // the same object is then reset instead of replaced.
    if (stage == s.CurrentState)
        Guarded([&] { stage->ResetGS(); });
    else
        s.CurrentState = stage;
    Debug("Prepare State: " + TypeName(stage.get()) + ".");
    // A failed preparation still enters.
    auto prepared = Logged([&stage] { return stage->Prepare(); });
    co_await prepared;
    Debug("Enter State: " + TypeName(stage.get()) + ".");
    auto entered =
        Logged([&stage] { return stage->Enter(); }, [&stage] { Live().OnEnterGameState.Raise(stage.get()); });
    co_await entered;
}

// The one loop: a pass per frame while anything is requested.
Host::Task<> IterationState() {
    try {
        for (;;) {
            ManagerState& s = Live();
            // There is no wait between this check and clearing the flag, so a later request finds
            // the flag false and starts a new loop.
            if (s.m_States.empty() && s.m_GasStates.empty() && s.m_NeedExitGasStateCnt == 0) {
                s.m_Iterating = false;
                co_return;
            }
            // Set before any state code runs: a request made from inside a state's own methods is
            // then only queued and picked up by this loop.
            s.m_Iterating = true;
            if (!s.m_States.empty()) {
                // Overlays requested before the change are dropped.
                if (!s.m_GasStates.empty()) {
                    std::string cleared = "Clear ";
                    for (const auto& ga : s.m_GasStates) cleared += TypeName(ga.get()) + ",";
                    GameStateManager::LogStateInfo(cleared);
                }
                s.m_GasStates.clear();
                // ChangeTo exits the whole stack anyway; a pop left over from before would hit an
                // overlay pushed by the new state.
                s.m_NeedExitGasStateCnt = 0;
                // Taken off the queue before the change starts, so ClearStates can no longer stop
                // it.
                auto stage = std::move(s.m_States.front());
                s.m_States.pop_front();
                if (!stage) {
                    D::Error("Null state");
                    continue;
                }
                auto changed = ChangeTo(std::move(stage));
                co_await changed;
            }
            // Exits go before the entry, whatever the order of the requests. With A and B stacked
            // and both a push of C and a pop pending, B exits and C enters, leaving A and C. On an
            // idle loop the push would enter C at once, and the pop would then take C.
            while (Live().m_NeedExitGasStateCnt > 0) {
                auto exited = GameStateManager::ExitAdditiveState();
                co_await exited;
                if (Live().m_NeedExitGasStateCnt > 0) --Live().m_NeedExitGasStateCnt;
            }
            ManagerState& after = Live();
            // One entry per pass. If a state pushes two overlays while entering and another state
            // is queued, the first overlay enters here, and the next pass drops the second and
            // exits the first.
            if (!after.m_GasStates.empty()) {
                auto ga = std::move(after.m_GasStates.front());
                after.m_GasStates.pop_front();
                if (!ga) {
                    D::Error("Null GAS state");
                    continue;
                }
                auto entered = GameStateManager::EnterAdditiveState(std::move(ga));
                co_await entered;
            }
            auto frame = Host::NextFrame();
            co_await frame;
        }
    } catch (const Host::OperationCanceled&) {
        // The host has quit: its state is gone with it.
    }
}

void StartLoop(ManagerState& s) {
    if (!s.m_Iterating) IterationState().Forget();
}

// The events while no host runs: nothing raises them.
template <typename T>
Host::Event<T*>& Inert() {
    // One object per event type, so both overlay events share it while no host runs.
    static Host::Event<T*> event;
    return event;
}

}  // namespace

void GameStateManager::AddState(StatePtr state) {
    ManagerState* s = g_state.Get();
    if (!s) return;
    // Reported at request time, before the state waits its turn in the queue.
    if (state) state->ReportInitialProgress();
    s->m_States.push_back(std::move(state));
    StartLoop(*s);
}

void GameStateManager::AddState(const std::vector<StatePtr>& states) {
    // The first call can already begin its change before the second state is queued. For A and B,
    // A is prepared and entered in full, then exited for B.
    for (const auto& state : states) AddState(state);
}

void GameStateManager::AddStates(const std::vector<StatePtr>& states) {
    AddState(states);
}

void GameStateManager::ClearStates() {
    // Overlay entries and pops already requested stay pending, and a change under way goes on.
    if (ManagerState* s = g_state.Peek()) s->m_States.clear();
}

void GameStateManager::PushAdditiveState(AdditivePtr gaState) {
    ManagerState* s = g_state.Get();
    if (!s) return;
    // Logged first, because the move below leaves gaState empty.
    LogStateInfo("LogStateInfo: PushAdditiveState " + TypeName(gaState.get()));
    s->m_GasStates.push_back(std::move(gaState));
    StartLoop(*s);
}

void GameStateManager::PopAdditiveState() {
    ManagerState* s = g_state.Get();
    if (!s) return;
    ++s->m_NeedExitGasStateCnt;
    // On an idle loop the overlay leaves the stack within this call. With A and B stacked the log
    // line then names A; with a loop already running it names B, which is still waiting to exit.
    StartLoop(*s);
    // The pop may have happened by now.
    if (ManagerState* now = g_state.Peek())
        LogStateInfo("LogStateInfo: PopAdditiveState " + (now->m_AdditiveStates.empty()
                                                              ? std::string("Null")
                                                              : TypeName(now->m_AdditiveStates.back().get())));
}

void GameStateManager::ReenterCurrentStage() {
    ManagerState* s = g_state.Peek();
    if (!s || !s->CurrentState) return;
    // The state is chosen now but queued last. With A current and B already requested, the order
    // becomes B, then A, and A is entered as a replacement for B without a reset.
    s->m_States.push_back(s->CurrentState);
    StartLoop(*s);
}

void GameStateManager::AbortCurrentStage() {
    if (const auto current = CurrentState()) current->Abort();
}

Host::Task<> GameStateManager::EnterAdditiveState(AdditivePtr state) {
    if (!state) {
        D::Error("Null GAS state");
        co_return;
    }
    LogStateInfo("EnterAdditiveState => " + TypeName(state.get()));
    ManagerState* s = g_state.Peek();
    if (!s) co_return;
    // Only the top is compared. On a stack of X and Y another X is accepted, while another Y is
    // refused.
    if (!s->m_AdditiveStates.empty() && typeid(*s->m_AdditiveStates.back()) == typeid(*state)) {
        D::Error("PushAdditiveState Error . Additive Same State.{0}", Host::TypeNameOf(typeid(*state)));
        co_return;
    }
    // Stacked before Enter runs, so CurrentAdditiveState already returns this overlay during its
    // own entry.
    s->m_AdditiveStates.push_back(state);
    // A failed entry leaves the overlay on the stack.
    auto entered = Logged([&state] { return RunToEnd(state->Enter()); },
                          [&state] { Live().OnEnterAdditiveState.Raise(state.get()); });
    co_await entered;
}

Host::Task<> GameStateManager::ExitAdditiveState() {
    ManagerState* s = g_state.Peek();
    if (!s || s->m_AdditiveStates.empty()) co_return;
    // Held here until the exit event has been raised, since the stack no longer keeps the overlay
    // alive.
    const AdditivePtr top = std::move(s->m_AdditiveStates.back());
    s->m_AdditiveStates.pop_back();
    const std::string name = TypeName(top.get());
    LogStateInfo("LogStateInfo: ExitAdditiveState " + name);
    try {
        auto exited = RunToEnd(top->Exit());
        co_await exited;
        LogStateInfo("LogStateInfo: ExitedAdditiveState " + name);
        // Not reached when the exit threw: a failed exit removes the overlay without raising the
        // event.
        Live().OnExitAdditiveState.Raise(top.get());
    } catch (const Host::OperationCanceled&) {
        throw;
    } catch (...) {
        const auto caught = Host::CaughtException::Current();
        D::Error(ErrorText(std::current_exception()));
        LogStateInfo("LogStateInfo: " + caught.message + ":" + caught.stackTrace);
    }
}

void GameStateManager::Update() {
    // The local pointer matters: a state that requests another from its own Update can be exited
    // before this call returns, if the loop is idle.
    if (const auto current = CurrentState()) current->Update();
}

void GameStateManager::LateUpdate() {
    if (const auto current = CurrentState()) current->LateUpdate();
}

GameStateManager::StatePtr GameStateManager::CurrentState() {
    const ManagerState* s = g_state.Peek();
    return s ? s->CurrentState : nullptr;
}

GameStateManager::AdditivePtr GameStateManager::CurrentAdditiveState() {
    const ManagerState* s = g_state.Peek();
    return s && !s->m_AdditiveStates.empty() ? s->m_AdditiveStates.back() : nullptr;
}

bool GameStateManager::IsCurrentState(std::string_view name) {
    const auto current = CurrentState();
    return current && current->Name() == name;
}

bool GameStateManager::IsCurrentAdditiveState(std::string_view name) {
    const auto current = CurrentAdditiveState();
    return current && current->Name() == name;
}

void GameStateManager::LogStateInfo(std::string_view msg) {
    if (D* d = D::I()) DExtensions::Log(*d, "LogStateInfo: " + std::string(msg), "LogStateInfo");
}

Host::Event<GSBase*>& GameStateManager::OnEnterGameState() {
    // Get rather than Peek, so listeners can subscribe before the first state is requested. The
    // reference belongs to this host's state and must not outlive it.
    ManagerState* s = g_state.Get();
    return s ? s->OnEnterGameState : Inert<GSBase>();
}

Host::Event<IGAState*>& GameStateManager::OnEnterAdditiveState() {
    ManagerState* s = g_state.Get();
    return s ? s->OnEnterAdditiveState : Inert<IGAState>();
}

Host::Event<IGAState*>& GameStateManager::OnExitAdditiveState() {
    ManagerState* s = g_state.Get();
    return s ? s->OnExitAdditiveState : Inert<IGAState>();
}

}  // namespace Qor::GameState
