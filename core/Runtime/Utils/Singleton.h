// Qor::Utility::Singleton<T>: the framework's single-instance base for plain classes: made on the
// first I(), replaceable with RegisterSingleton, dropped with Release. Derive as
// `class GameApp : public Qor::Utility::Singleton<GameApp>`. Main thread; no lock.
#pragma once

#include <memory>

namespace Qor::Utility {

template <typename T>
class Singleton {
public:
    // The instance, made with T's default constructor when there is none.
    static T& I() {
        if (!instance) instance.reset(new T());
        return *instance;
    }
    // The instance, or null; makes nothing.
    static T* Ins() { return instance.get(); }
    // Makes `singleton` the instance (null empties the slot); an earlier instance is destroyed.
    static void RegisterSingleton(std::unique_ptr<T> singleton) { instance = std::move(singleton); }
    // Destroys the instance; the next I() makes a new one.
    static void Release() { instance.reset(); }

protected:
    // Constructing an object of T does not make it the instance.
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> instance;
};

}  // namespace Qor::Utility
