/*
 * Ages tables out in two steps: a tick turns InUse into NotInUse and drops the tables that were
 * already NotInUse. AddCfg puts a table in the list and files its stream action under the table's
 * name; the actions outlive the list entries, so a tick can still run them after a table has gone.
 * List and actions live in one state per host, under one mutex.
 */
#include "core/Runtime/Config/CfgRecycle.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "common/Runtime/Timer/TimerManager.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"

namespace Qor::Cfg {

namespace {

// One host's recycler, made on first use and dropped at its quit.
struct RecycleState {
    explicit RecycleState(Host::EngineContext&) {}
    ~RecycleState() {
        // Stops the ticking also when the host quits without DeInit.
        if (m_RecycleTimer) m_RecycleTimer->Destroy();
    }
    std::mutex m_Lock;
    std::vector<std::shared_ptr<ICfgStatus>> m_LoadedCfgs;
    std::map<std::string, std::function<void()>> m_FreeStreamActions;
    std::shared_ptr<TimerManager::TimerHandler> m_RecycleTimer;
};
Host::EngineLocal<RecycleState> g_state;

}  // namespace

void CfgRecycle::Init() {
    RecycleState* state = g_state.Get();
    if (!state) return;
    // Without this, a second Init would leave two timers ticking and tables would age twice as
    // fast.
    if (state->m_RecycleTimer) state->m_RecycleTimer->Destroy();
    state->m_RecycleTimer = TimerManager::Tick(TimerManager::Inf, GC_CYCLE, [] { OnGCTick(); });
}

void CfgRecycle::DeInit() {
    RecycleState* state = g_state.Peek();
    if (!state) return;
    if (state->m_RecycleTimer) state->m_RecycleTimer->Destroy();
    state->m_RecycleTimer.reset();
    // Declared outside the locked block so that the list's references are let go after the lock is
    // released.
    std::vector<std::shared_ptr<ICfgStatus>> released;
    {
        std::lock_guard lock(state->m_Lock);
        released.swap(state->m_LoadedCfgs);
    }
}

void CfgRecycle::AddCfg(std::shared_ptr<ICfgStatus> table, std::function<void()> freeStream) {
    RecycleState* state = g_state.Get();
    if (!table || !state) return;
    std::lock_guard lock(state->m_Lock);
    const std::string name = table->TableName();
    auto& list = state->m_LoadedCfgs;
    // Runs backwards, so an erase shifts only entries already visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i]->TableName() != name) continue;
        Host::Log::Error(name + " Not Remove");
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    list.push_back(std::move(table));
    state->m_FreeStreamActions[name] = std::move(freeStream);
}

void CfgRecycle::ClearCfg(const ICfgStatus* table) {
    RecycleState* state = g_state.Peek();
    if (!state) return;
    // Locals die in reverse order, so this has to stay above the lock_guard.
    std::shared_ptr<ICfgStatus> released;  // let go of after the lock
    std::lock_guard lock(state->m_Lock);
    auto& list = state->m_LoadedCfgs;
    const auto it = std::find_if(list.begin(), list.end(), [table](const auto& entry) { return entry.get() == table; });
    if (it == list.end()) return;
    released = std::move(*it);
    list.erase(it);
}

void CfgRecycle::OnGCTick() {
    RecycleState* state = g_state.Peek();
    if (!state) return;
    std::lock_guard lock(state->m_Lock);
    auto& list = state->m_LoadedCfgs;
    for (std::size_t i = list.size(); i-- > 0;) {
        switch (list[i]->Status()) {
            // With ticks at 10 s and 20 s, a table last set to InUse at 3 s is marked at 10 s and
            // dropped at 20 s, unless it is set to InUse again in between.
            case CfgTableStatus::InUse:
                list[i]->SetStatus(CfgTableStatus::NotInUse);
                break;
            case CfgTableStatus::NotInUse:
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case CfgTableStatus::DontRelease:
                break;
        }
    }
    // The actions run with the lock held, and std::mutex is not recursive, so an action must not
    // call back into CfgRecycle.
    for (const auto& [name, action] : state->m_FreeStreamActions)
        if (action) action();
}

std::size_t CfgRecycle::Count() {
    RecycleState* state = g_state.Peek();
    if (!state) return 0;
    std::lock_guard lock(state->m_Lock);
    return state->m_LoadedCfgs.size();
}

bool CfgRecycle::Contains(const ICfgStatus* table) {
    RecycleState* state = g_state.Peek();
    if (!state) return false;
    std::lock_guard lock(state->m_Lock);
    return std::any_of(state->m_LoadedCfgs.begin(), state->m_LoadedCfgs.end(),
                       [table](const auto& entry) { return entry.get() == table; });
}

}  // namespace Qor::Cfg
