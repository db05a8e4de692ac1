#include "host/routine/BlockPool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HOST_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HOST_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HOST_POOL_POISON(p, n) ((void)(p), (void)(n))
#define HOST_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Host::Detail {

namespace {

// Size classes of 32 bytes up to 2 KiB; each list keeps at most kKeepPerClass blocks, so that a
// burst of starts leaves no more than that behind.
constexpr std::size_t kGrain = 32;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kKeepPerClass = 128;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

std::size_t ClassBytes(std::size_t cls) {
    return (cls + 1) * kGrain;
}

struct ThreadLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    ~ThreadLists();
};

// Set once this thread's lists are gone (at thread exit): later frees go to the heap.
thread_local bool t_listsGone = false;
thread_local ThreadLists t_lists;

ThreadLists::~ThreadLists() {
    t_listsGone = true;
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
        while (FreeBlock* b = heads[cls]) {
            HOST_POOL_UNPOISON(b, ClassBytes(cls));
            heads[cls] = b->next;
            ::operator delete(b);
        }
        counts[cls] = 0;
    }
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    // Always the class's full size: the block may be given back to a list on another thread.
    const std::size_t cls = ClassOf(size);
    if (t_listsGone) return ::operator new(ClassBytes(cls));
    ThreadLists& lists = t_lists;
    FreeBlock* b = lists.heads[cls];
    if (!b) return ::operator new(ClassBytes(cls));
    HOST_POOL_UNPOISON(b, ClassBytes(cls));
    lists.heads[cls] = b->next;
    --lists.counts[cls];
    return b;
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest || t_listsGone) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    ThreadLists& lists = t_lists;
    if (lists.counts[cls] >= kKeepPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[cls];
    lists.heads[cls] = b;
    ++lists.counts[cls];
    HOST_POOL_POISON(b, ClassBytes(cls));
}

}  // namespace Host::Detail
