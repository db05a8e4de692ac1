// Singleton<T>: the one shared instance of a plain class T, made with T's default constructor on
// the first read of Instance() and owned here until CleanInstance. Derive as
// `class TimeManager : public Singleton<TimeManager>`. Main thread; no lock.
#pragma once

#include <memory>

template <typename T>
class Singleton {
public:
    // The instance, made on the first read (and on the first read after CleanInstance).
    static T& Instance() {
        if (!mInstance) mInstance.reset(new T());
        return *mInstance;
    }

    // Drops the instance, whichever object calls it; the next Instance() makes a new one. When the
    // instance itself calls this it is destroyed on return, so it must touch nothing afterwards.
    void CleanInstance() { std::unique_ptr<T> gone = std::move(mInstance); }

protected:
    // Constructing an object of T does not make it the instance.
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> mInstance;
};
