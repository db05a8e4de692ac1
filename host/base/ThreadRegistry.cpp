/*
 * Keeps threads in two lists: open_ holds those that can be found by id, closing_ those already
 * forgotten but still owned. Open fills the first list; Close, CloseAll, ForgetAll and Reap move
 * entries to the second, and Reap or StopAndJoinAll destroys them there. The lists have no lock,
 * so calls must come from one thread.
 */
#include "host/base/ThreadRegistry.h"

#include <algorithm>
#include <utility>

namespace Host {

ThreadRegistry::~ThreadRegistry() {
    StopAndJoinAll();
}

int ThreadRegistry::Open(Thread::Body body, bool isBackground, const std::string& namePrefix) {
    auto thread = std::make_unique<Thread>(std::string(), isBackground);
    Thread* raw = thread.get();
    const int id = raw->Id();
    open_.push_back(std::move(thread));
    if (namePrefix.empty()) {
        raw->Start(std::move(body));
    } else {
        // The name carries the id, which exists only once the thread object does.
        raw->Start([name = namePrefix + std::to_string(id), body = std::move(body)](std::stop_token stop) {
            Threads::SetCurrentName(name);
            body(stop);
        });
    }
    return id;
}

bool ThreadRegistry::Close(int id) {
    const auto it = std::find_if(open_.begin(), open_.end(), [id](const ThreadPtr& t) { return t->Id() == id; });
    if (it == open_.end()) return false;
    (*it)->RequestStop();
    // Ownership moves on instead of ending here, because destroying a Thread joins it and Close
    // would then wait for the body.
    closing_.push_back(std::move(*it));
    open_.erase(it);
    return true;
}

void ThreadRegistry::CloseAll() {
    for (auto& t : open_) {
        t->RequestStop();
        closing_.push_back(std::move(t));
    }
    open_.clear();
}

bool ThreadRegistry::Has(int id) const {
    return std::any_of(open_.begin(), open_.end(), [id](const ThreadPtr& t) { return t->Id() == id; });
}

void ThreadRegistry::Reap() {
    for (auto it = open_.begin(); it != open_.end();) {
        if ((*it)->IsAlive()) {
            ++it;
            continue;
        }
        closing_.push_back(std::move(*it));
        it = open_.erase(it);
    }
    // Runs after the loop, so a thread found ended in open_ is released in the same call. Only
    // ended bodies are destroyed, which keeps the join in the destructor short.
    std::erase_if(closing_, [](const ThreadPtr& t) { return !t->IsAlive(); });
}

void ThreadRegistry::ForgetAll() {
    for (auto& t : open_) closing_.push_back(std::move(t));
    open_.clear();
}

void ThreadRegistry::StopAndJoinAll() {
    ForgetAll();
    // All stop requests go out before the first join, so the threads wind down side by side rather
    // than one after another.
    for (auto& t : closing_) t->RequestStop();
    for (auto& t : closing_) t->Join();
    closing_.clear();
}

}  // namespace Host
