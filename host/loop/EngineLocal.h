// Host::EngineLocal<T>: state that belongs to the running host, made on first use and dropped when
// that host shuts down, so that every host starts from a fresh one. T is built from the Engine.
// Main thread.
#pragma once

#include <memory>

#include "host/loop/Engine.h"

namespace Host {

template <typename T>
class EngineLocal {
public:
    EngineLocal() = default;
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    // The running host's value, made on first use; null when no host runs or it is shutting down.
    T* Get() {
        Engine* engine = Engine::Current();
        if (!engine || engine->IsShutDown()) return nullptr;
        if (value_ && owner_ == engine) return value_.get();
        value_.reset();
        owner_ = engine;
        value_ = std::make_unique<T>(*engine);
        engine->app().quitting.Add(this, [this] {
            value_.reset();
            owner_ = nullptr;
        });
        return value_.get();
    }

    // The running host's value when one was made already; makes nothing.
    T* Peek() const {
        Engine* engine = Engine::Current();
        return engine && owner_ == engine && !engine->IsShutDown() ? value_.get() : nullptr;
    }

private:
    Engine* owner_ = nullptr;
    std::unique_ptr<T> value_;
};

}  // namespace Host
