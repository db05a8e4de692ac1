// Host::EngineLocal<T>: state that belongs to the running host, made on first use and dropped when
// that host quits, so that every host starts from a fresh one. T is built from the host's
// EngineContext, which owns it; the EngineLocal itself is only a key. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "host/loop/EngineContext.h"

namespace Host {

template <typename T>
class EngineLocal {
public:
    EngineLocal() = default;
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    // The running host's value, made on first use; null when no host runs or it is shutting down.
    T* Get() {
        EngineContext* context = EngineContext::Current();
        if (!context || context->IsShutDown()) return nullptr;
        if (T* value = Cached(*context)) return value;
        auto* value = static_cast<T*>(context->Find(this));
        if (!value) value = static_cast<T*>(context->Emplace(this, std::make_shared<T>(*context)));
        serial_ = context->Serial();
        cached_ = value;
        return value;
    }

    // The running host's value when one was made already; makes nothing.
    T* Peek() const {
        EngineContext* context = EngineContext::Current();
        if (!context || context->IsShutDown()) return nullptr;
        if (T* value = Cached(*context)) return value;
        return static_cast<T*>(context->Find(this));
    }

private:
    // The value found last time, while it belongs to this same host (values are dropped only once
    // the host is shutting down, which the callers test first).
    T* Cached(const EngineContext& context) const { return serial_ == context.Serial() ? cached_ : nullptr; }

    std::uint64_t serial_ = 0;
    T* cached_ = nullptr;
};

}  // namespace Host
