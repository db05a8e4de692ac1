#include "host/base/Threads.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/base/Log.h"

namespace Host {

namespace {
std::atomic<int> g_nextId{1};
// The id lives in Threads::Detail::currentId, where the main-thread check reads it.
thread_local std::string t_name;

int NewId() { return g_nextId.fetch_add(1); }

// Threads whose owner went on the thread itself (its last callback dropped it): a thread cannot
// join itself, so the next start of a thread, or the end of the process, joins them.
class Reaper {
public:
    ~Reaper() { Take(true); }
    void Add(std::jthread thread) {
        std::lock_guard lock(mutex_);
        threads_.push_back(std::move(thread));
    }
    // Joins the threads of earlier owners, outside the lock; all of them at exit.
    void Take(bool all) {
        std::vector<std::jthread> done;
        {
            std::lock_guard lock(mutex_);
            if (!all && threads_.empty()) return;
            done.swap(threads_);
        }
        for (auto& t : done) {
            if (t.get_id() == std::this_thread::get_id()) Add(std::move(t));
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::jthread> threads_;
};

Reaper& TheReaper() {
    static Reaper reaper;
    return reaper;
}
}  // namespace

namespace Threads {
int CurrentId() {
    if (Detail::currentId == 0) Detail::currentId = NewId();
    return Detail::currentId;
}
std::string CurrentName() { return t_name; }
void SetCurrentName(std::string name) { t_name = std::move(name); }
void SetMainThread() { Detail::mainId.store(CurrentId()); }
bool IsMainThread() { return Detail::mainId.load() != 0 && Detail::mainId.load() == CurrentId(); }
int MainThreadId() { return Detail::mainId.load(); }

void Detail::OffMainThread(const char* call) {
    std::string thread = "thread " + std::to_string(CurrentId());
    if (!t_name.empty()) thread += " \"" + t_name + "\"";
    const std::string line = std::string(call) + " called off the main thread (" + thread + "; the main thread is " +
                             std::to_string(MainThreadId()) + ")";
    // The program stops here, so the line must be seen even where the tests turned the console off.
    const bool console = Log::ConsoleEnabled();
    Log::Error(line);
    if (!console) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    std::abort();
}
}  // namespace Threads

Thread::Thread(std::string name, bool background)
    : id_(NewId()), name_(std::move(name)), background_(background),
      alive_(std::make_shared<std::atomic<bool>>(false)) {}

Thread::~Thread() {
    RequestStop();
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
        TheReaper().Add(std::move(thread_));
        return;
    }
    Join();
}

bool Thread::Start(Body body) {
    if (thread_.joinable()) return false;
    TheReaper().Take(false);
    alive_->store(true);
    // Held while the handle is stored and taken once by the new thread before its body, so that
    // the body (a Join or a destructor on its own thread) reads the handle only once it is stored.
    auto storing = std::make_shared<std::mutex>();
    std::unique_lock stored(*storing);
    thread_ =
        std::jthread([storing, id = id_, name = name_, alive = alive_, body = std::move(body)](std::stop_token st) {
            { std::lock_guard handle(*storing); }
            Threads::Detail::currentId = id;
            t_name = name;
            // The system keeps 15 characters of a name; the full one stays in CurrentName.
            if (!name.empty()) ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
            body(st);
            alive->store(false);
        });
    stored.unlock();
    return true;
}

void Thread::RequestStop() { thread_.request_stop(); }

void Thread::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace Host
