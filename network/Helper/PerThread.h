// Helper::PerThread: one T of each thread's own, made on the thread's first use and destroyed at
// its exit. Plain thread-local pointers, so that a call made after the thread's T went (by another
// thread-local's destructor at the exit) finds none instead of a destroyed one.
#pragma once

namespace Helper {

template <typename T>
class PerThread {
public:
    // The calling thread's T; null once its exit has destroyed it.
    static T* Get() {
        if (T* value = s_Value) [[likely]]
            return value;
        return Make();
    }

private:
    [[gnu::noinline]] static T* Make() {
        if (s_Gone) return nullptr;
        static_cast<void>(&s_Owner);  // registers the destruction at the thread's exit
        s_Value = new T;
        return s_Value;
    }

    struct Owner {
        ~Owner() {
            T* value = s_Value;
            s_Value = nullptr;
            s_Gone = true;
            delete value;
        }
    };
    static inline thread_local T* s_Value = nullptr;
    static inline thread_local bool s_Gone = false;
    static inline thread_local Owner s_Owner;
};

}  // namespace Helper
