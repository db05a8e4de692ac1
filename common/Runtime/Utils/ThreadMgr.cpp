#include "common/Runtime/Utils/ThreadMgr.h"

#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"

namespace Qor {

namespace {
using ThreadPtr = std::unique_ptr<Host::Thread>;

struct Registry {
    std::unordered_map<int, Host::Thread*> m_ThreadMap;
    std::vector<ThreadPtr> m_Threads;  // start order; owns the threads
};

struct State {
    std::atomic<int> m_MainThreadID{Host::Threads::CurrentId()};
    std::optional<Registry> registry;
    // Closed threads that may still run: joined once they have ended, or at Shutdown.
    std::vector<ThreadPtr> closing;
    // Held while queueing and for a whole drain; re-entrant so that a callback may queue more.
    std::recursive_mutex m_MainFuncLock;
    std::optional<std::deque<std::function<void()>>> m_MainFuncList;
};
State& S() {
    static State state;
    return state;
}

// Forgets a thread but keeps it to join; a closed one is also asked to stop.
void Retire(ThreadPtr thread, bool requestStop) {
    if (requestStop) thread->RequestStop();
    S().closing.push_back(std::move(thread));
}

void ReapClosing() {
    auto& closing = S().closing;
    std::erase_if(closing, [](const ThreadPtr& t) { return !t->IsAlive(); });
}
}  // namespace

void ThreadMgr::Init() {
    State& s = S();
    s.m_MainThreadID = Host::Threads::CurrentId();
    if (s.registry)
        for (auto& t : s.registry->m_Threads) Retire(std::move(t), false);
    s.registry.emplace();
    std::lock_guard lock(s.m_MainFuncLock);
    s.m_MainFuncList.emplace();
}

void ThreadMgr::DeInit() {
    State& s = S();
    {
        std::lock_guard lock(s.m_MainFuncLock);
        s.m_MainFuncList.reset();
    }
    if (s.registry)
        for (auto& t : s.registry->m_Threads) Retire(std::move(t), false);
    s.registry.reset();
}

void ThreadMgr::Shutdown() {
    DeInit();
    auto& closing = S().closing;
    for (auto& t : closing) t->RequestStop();
    for (auto& t : closing) t->Join();
    closing.clear();
}

bool ThreadMgr::IsMainThread() {
    return Host::Threads::CurrentId() == S().m_MainThreadID.load();
}

int ThreadMgr::OpenThread(ThreadFunc threadFun, bool isBackground) {
    State& s = S();
    try {
        if (!s.registry) throw std::logic_error("ThreadMgr is not initialised");
        if (!threadFun) throw std::invalid_argument("threadFun is null");
        auto thread = std::make_unique<Host::Thread>(std::string(), isBackground);
        const int id = thread->Id();
        // The name carries the id, which exists only once the thread object does.
        Host::Thread* raw = thread.get();
        s.registry->m_ThreadMap[id] = raw;
        s.registry->m_Threads.push_back(std::move(thread));
        raw->Start([name = "ThreadMgr_" + std::to_string(id), fn = std::move(threadFun)](std::stop_token stop) {
            Host::Threads::SetCurrentName(name);
            fn(stop);
        });
        return id;
    } catch (const std::exception& e) {
        D::Error("[ThreadMgr] Failed to create thread: " + std::string(e.what()) + " \r\n " +
                 Host::CaptureStackTrace(2));
        return 0;
    }
}

void ThreadMgr::CloseThread(int threadId) {
    State& s = S();
    if (!s.registry) return;
    auto it = s.registry->m_ThreadMap.find(threadId);
    if (it == s.registry->m_ThreadMap.end()) return;
    auto& list = s.registry->m_Threads;
    for (auto t = list.begin(); t != list.end(); ++t) {
        if (t->get() != it->second) continue;
        Retire(std::move(*t), true);
        list.erase(t);
        break;
    }
    s.registry->m_ThreadMap.erase(it);
}

void ThreadMgr::CloseThreadAll() {
    State& s = S();
    if (!s.registry) return;
    for (auto& t : s.registry->m_Threads) Retire(std::move(t), true);
    s.registry->m_Threads.clear();
    s.registry->m_ThreadMap.clear();
}

bool ThreadMgr::HasThread(int threadId) {
    State& s = S();
    return s.registry && s.registry->m_ThreadMap.count(threadId) > 0;
}

void ThreadMgr::RunInMainThread(std::function<void()> fun) {
    State& s = S();
    std::lock_guard lock(s.m_MainFuncLock);
    if (!s.m_MainFuncList) throw std::logic_error("ThreadMgr is not initialised");
    s.m_MainFuncList->push_back(std::move(fun));
}

void ThreadMgr::FixedUpdate() {
    State& s = S();
    if (!s.registry) throw std::logic_error("ThreadMgr is not initialised");
    auto& list = s.registry->m_Threads;
    for (auto t = list.begin(); t != list.end();) {
        if ((*t)->IsAlive()) {
            ++t;
            continue;
        }
        s.registry->m_ThreadMap.erase((*t)->Id());
        (*t)->Join();
        t = list.erase(t);
    }
    ReapClosing();

    std::lock_guard lock(s.m_MainFuncLock);
    // A callback may drop the queue (DeInit), so it is looked up again after every call.
    while (s.m_MainFuncList && !s.m_MainFuncList->empty()) {
        std::function<void()> fn = std::move(s.m_MainFuncList->front());
        s.m_MainFuncList->pop_front();
        if (fn) fn();
    }
}

}  // namespace Qor
