#include "services/Runtime/Utils/VynThreadMgr.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/ThreadRegistry.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn {

namespace {
struct State {
    // The host is going: every worker is asked to stop and joined; what waits is dropped.
    void OnHostQuit() {
        mThreadMap.StopAndJoinAll();
        std::lock_guard lock(queueLock);
        mMainFunList.clear();
        mNeedInvokeList.clear();
    }

    const int mMainThreadId = Host::Threads::CurrentId();
    // Guards mMainFunList only; held to move actions, never while one runs.
    std::mutex queueLock;
    std::deque<VynThreadMgr::Action> mMainFunList;
    // Main thread only.
    std::deque<VynThreadMgr::Action> mNeedInvokeList;
    // The workers by id; those that ended or were closed are joined once they have ended.
    Host::ThreadRegistry mThreadMap;
};

Utils::RunShared<State>& TheState() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* state = new Utils::RunShared<State>();
    return *state;
}

}  // namespace

void VynThreadMgr::Init() {
    HOST_MAIN_THREAD_ONLY("VynThreadMgr::Init");
    TheState().Get();
}

bool VynThreadMgr::IsMainThread() {
    auto s = TheState().Get();
    return s && s->mMainThreadId == Host::Threads::CurrentId();
}

void VynThreadMgr::RunInMainThread(Action action, bool checkMainThread) {
    if (!action) return;
    auto s = TheState().Get();
    if (!s) return;
    if (checkMainThread && s->mMainThreadId == Host::Threads::CurrentId()) {
        action();
        return;
    }
    std::lock_guard lock(s->queueLock);
    s->mMainFunList.push_back(std::move(action));
}

void VynThreadMgr::FixedUpdate() {
    HOST_MAIN_THREAD_ONLY("VynThreadMgr::FixedUpdate");
    auto s = TheState().Get();
    if (!s) return;
    s->mThreadMap.Reap();
    {
        std::lock_guard lock(s->queueLock);
        while (!s->mMainFunList.empty()) {
            s->mNeedInvokeList.push_back(std::move(s->mMainFunList.front()));
            s->mMainFunList.pop_front();
        }
    }
    while (!s->mNeedInvokeList.empty()) {
        Action action = std::move(s->mNeedInvokeList.front());
        s->mNeedInvokeList.pop_front();
        if (action) action();
    }
    if (Utils::LogUtil::GetCollectLogEnable())
        if (auto cache = Utils::LogCache::Instance()) cache->FlushIfNeeded();
}

int VynThreadMgr::OpenThread(ThreadFun threadFun, bool isBackground) {
    HOST_MAIN_THREAD_ONLY("VynThreadMgr::OpenThread");
    const std::string funText = threadFun ? Host::TypeNameOf(threadFun.target_type()) : "null";
    try {
        auto s = TheState().Get();
        if (!s) throw std::logic_error("no host runs");
        if (!threadFun) throw std::invalid_argument("threadFun is null");
        return s->mThreadMap.Open(std::move(threadFun), isBackground);
    } catch (const std::exception& e) {
        Host::Log::Warning(Host::Format("线程创建失败，error = {0}, fun = {1}", e.what(), funText));
        return 0;
    }
}

void VynThreadMgr::CloseThread(int threadId) {
    HOST_MAIN_THREAD_ONLY("VynThreadMgr::CloseThread");
    if (auto s = TheState().Get()) s->mThreadMap.Close(threadId);
}

void VynThreadMgr::CloseThreadAll() {
    HOST_MAIN_THREAD_ONLY("VynThreadMgr::CloseThreadAll");
    if (auto s = TheState().Get()) s->mThreadMap.CloseAll();
}

bool VynThreadMgr::HasThread(int threadId) {
    HOST_MAIN_THREAD_ONLY("VynThreadMgr::HasThread");
    auto s = TheState().Get();
    return s && s->mThreadMap.Has(threadId);
}

}  // namespace Vyn
