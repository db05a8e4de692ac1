#include "host/base/Threads.h"

#include <mutex>

namespace Host {

namespace {
std::atomic<int> g_nextId{1};
std::atomic<int> g_mainId{0};

struct ThreadInfo {
    int id = 0;
    std::string name;
};
thread_local ThreadInfo t_info;

int NewId() { return g_nextId.fetch_add(1); }
}  // namespace

namespace Threads {
int CurrentId() {
    if (t_info.id == 0) t_info.id = NewId();
    return t_info.id;
}
std::string CurrentName() { return t_info.name; }
void SetCurrentName(std::string name) { t_info.name = std::move(name); }
void SetMainThread() { g_mainId.store(CurrentId()); }
bool IsMainThread() { return g_mainId.load() != 0 && g_mainId.load() == CurrentId(); }
int MainThreadId() { return g_mainId.load(); }
}  // namespace Threads

Thread::Thread(std::string name, bool background)
    : id_(NewId()), name_(std::move(name)), background_(background),
      alive_(std::make_shared<std::atomic<bool>>(false)) {}

Thread::~Thread() {
    RequestStop();
    Join();
}

bool Thread::Start(Body body) {
    if (thread_.joinable()) return false;
    alive_->store(true);
    thread_ = std::jthread([id = id_, name = name_, alive = alive_, body = std::move(body)](std::stop_token st) {
        t_info.id = id;
        t_info.name = name;
        body(st);
        alive->store(false);
    });
    return true;
}

void Thread::RequestStop() { thread_.request_stop(); }

void Thread::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace Host
