// Vyn::Utils::RunShared<T>: one value per running host that other threads may reach too. The main
// thread makes it on first use (as a Host::EngineLocal); any thread reads it while the host runs;
// it is let go when the host quits (after its OnHostQuit, when it has one), and threads still
// holding it keep it alive until they are done.
#pragma once

#include <memory>

#include "host/base/SharedSlot.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"

namespace Vyn::Utils {

template <typename T>
class RunShared {
public:
    // The running host's value, made on first use when called on the main thread; from other
    // threads only a value already made. Null when no host runs.
    std::shared_ptr<T> Get() {
        if (auto live = live_.Load()) return live;
        if (!Host::Threads::IsMainThread()) return nullptr;
        Holder* holder = local_.Get();
        if (!holder) return nullptr;
        if (!holder->value) {
            holder->value = std::make_shared<T>();
            holder->published = &live_;
            live_.Store(holder->value);
        }
        return holder->value;
    }

    // The value when one was made already; any thread.
    std::shared_ptr<T> Live() const { return live_.Load(); }

private:
    struct Holder {
        explicit Holder(Host::EngineContext& /*engine*/) {}
        ~Holder() {
            if (published) published->Store(nullptr);
            if constexpr (requires(T & t) { t.OnHostQuit(); })
                if (value) value->OnHostQuit();
        }
        std::shared_ptr<T> value;
        Host::SharedSlot<T>* published = nullptr;
    };

    Host::EngineLocal<Holder> local_;
    Host::SharedSlot<T> live_;
};

}  // namespace Vyn::Utils
