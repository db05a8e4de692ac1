// Singleton<T>: the one shared instance of a plain class T per running host, made with T's default
// constructor on the first read of Instance() and owned by that host until CleanInstance or its
// quit, so that every host starts with a fresh one. Derive as
// `class TimeManager : public Singleton<TimeManager>`. Main thread; no lock.
#pragma once

#include <memory>

#include "host/loop/EngineLocal.h"

template <typename T>
class Singleton {
public:
    // The instance, made on the first read (and on the first read after CleanInstance or in a new
    // host).
    static T& Instance() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) slot.reset(new T());
        return *slot;
    }

    // Drops the instance, whichever object calls it; the next Instance() makes a new one. When the
    // instance itself calls this it is destroyed on return, so it must touch nothing afterwards.
    void CleanInstance() { std::unique_ptr<T> gone = std::move(Slot()); }

protected:
    // Constructing an object of T does not make it the instance.
    Singleton() = default;
    ~Singleton() = default;

private:
    struct Held {
        explicit Held(Host::EngineContext& /*engine*/) {}
        std::unique_ptr<T> instance;
    };
    // The running host's slot, or the one for calls made while no host runs.
    static std::unique_ptr<T>& Slot() {
        if (Held* held = mInstance.Get()) return held->instance;
        return mDetached;
    }

    static inline Host::EngineLocal<Held> mInstance;
    // Process-wide: the instance of calls made while no host runs (tools, fuzz targets).
    static inline std::unique_ptr<T> mDetached;
};
