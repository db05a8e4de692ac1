// Host::Detail block pool: small blocks kept on free lists for reuse, so that what the game starts
// and ends every frame (routine and task frames, the scheduler's entries and table nodes) stops
// costing the heap once warm. One set of lists per thread; a block may be given back on another
// thread than the one it came from (it then joins that thread's lists). Blocks above the largest
// size class, and what a list cannot keep, go to and from the heap as usual. Any thread.
#pragma once

#include <cstddef>
#include <new>

namespace Host::Detail {

// A block of at least `size` bytes (aligned as operator new aligns).
void* PoolAllocate(std::size_t size);
// Gives back a block from PoolAllocate; `size` is the size it was asked with.
void PoolFree(void* block, std::size_t size) noexcept;

// A standard allocator over the pool, for containers and allocate_shared.
template <typename T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: implicit, as allocators rebind

    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }

    template <typename U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

// The base of a coroutine promise whose frames come from the pool.
struct PooledFrame {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { PoolFree(frame, size); }
};

}  // namespace Host::Detail
