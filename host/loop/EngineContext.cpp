#include "host/loop/EngineContext.h"

#include <algorithm>
#include <atomic>

#include "host/base/RunSetting.h"

namespace Host {

namespace {
EngineContext* g_context = nullptr;
std::atomic<std::uint64_t> g_serial{0};
}  // namespace

EngineContext::EngineContext(PlayerLoop& loop, Time::State& time, Application::State& app)
    : loop_(loop), time_(time), app_(app), serial_(++g_serial) {}

EngineContext::~EngineContext() {
    // Values made after the quitting event (none, unless a host never shut down) go last, newest first.
    while (!values_.empty()) {
        std::shared_ptr<void> value = std::move(values_.back().second);
        values_.pop_back();
        value.reset();
    }
    if (g_context == this) g_context = nullptr;
    // The host has gone: the settings it made for itself go too.
    Run::End(serial_);
}

EngineContext* EngineContext::Current() {
    return g_context;
}

void EngineContext::Activate() {
    g_context = this;
    Run::Begin(serial_);
}

void* EngineContext::Find(const void* key) const {
    for (const auto& [k, v] : values_)
        if (k == key) return v.get();
    return nullptr;
}

void* EngineContext::Emplace(const void* key, std::shared_ptr<void> value) {
    void* raw = value.get();
    values_.emplace_back(key, std::move(value));
    app_.quitting.Add(this, [this, key] { Drop(key); });
    return raw;
}

void EngineContext::Drop(const void* key) {
    auto it = std::find_if(values_.begin(), values_.end(), [key](const auto& e) { return e.first == key; });
    if (it == values_.end()) return;
    // Out of the list first: the value's destructor may look its own slot up (and find none).
    std::shared_ptr<void> value = std::move(it->second);
    values_.erase(it);
    value.reset();
}

}  // namespace Host
