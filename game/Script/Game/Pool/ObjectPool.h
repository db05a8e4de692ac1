// ObjectPool<T>: a pool of containers, each holding one item made by the factory, that hands out a
// free item and takes it back. The search for a free container is a cyclic scan that starts just
// after the container handed out last; when every container is busy a new one is appended.
// Containers are never dropped. An item a caller gives back that the pool did not hand out is
// refused with an information line. An optional liveness test makes the pool replace an idle
// item that has died (its container gets a fresh one from the factory) before handing it out.
// T needs std::hash and ==. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Pool/PoolPatchNumbers.h"

template <typename T>
class ObjectPoolContainer {
public:
    explicit ObjectPoolContainer(T item) : Item(std::move(item)) {}
    T Item;
    bool Used = false;
    void Consume() { Used = true; }
    void Release() { Used = false; }
};

// How a pool's items print in its information line: by operator<< when T has one, else empty.
template <typename T>
std::string ObjectPoolItemText(const T& item) {
    if constexpr (requires(std::ostream & os, const T& t) { os << t; }) {
        std::ostringstream os;
        os << item;
        return os.str();
    } else {
        (void)item;
        return {};
    }
}

template <typename T>
class ObjectPool {
public:
    using Factory = std::function<T()>;
    using AliveTest = std::function<bool(const T&)>;

    ObjectPool(Factory factoryFuc, int initSize, AliveTest alive = nullptr)
        : factoryFuc_(std::move(factoryFuc)), alive_(std::move(alive)) {
        Warm(initSize);
    }

    // Creates `capacity` more containers (none for 0 or less).
    void Warm(int capacity) {
        BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::ObjectPool_Warm, capacity);
        for (int i = 0; i < capacity; ++i) CreateContainer();
    }

    // One new container at the end of the list, neither used nor handed out.
    ObjectPoolContainer<T>& CreateContainer() {
        listObjects_.push_back(std::make_unique<ObjectPoolContainer<T>>(factoryFuc_()));
        return *listObjects_.back();
    }

    // A free item, marked handed out; a new container's when every one is busy.
    T GetObjectPoolContainerItem() {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::ObjectPool_GetObjectPoolContainerItem, T);
        ObjectPoolContainer<T>* container = nullptr;
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            lastObjectIndex_ = (lastObjectIndex_ + 1) % count;
            ObjectPoolContainer<T>& candidate = *listObjects_[static_cast<std::size_t>(lastObjectIndex_)];
            if (!candidate.Used) {
                container = &candidate;
                break;
            }
        }
        if (!container) container = &CreateContainer();
        // An idle item that died while it waited is never handed out: its container takes a new one.
        if (alive_ && !alive_(container->Item)) container->Item = factoryFuc_();
        container->Consume();
        usedObjectDictionary_.emplace(container->Item, container);
        return container->Item;
    }

    // Gives `item` back; false (and an information line) when the pool has not handed it out.
    bool ReleaseItem(const T& item) {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::ObjectPool_ReleaseItem, bool);
        auto found = usedObjectDictionary_.find(item);
        if (found == usedObjectDictionary_.end()) {
            Qor::D::Log("This object pool does not contain the item provided: " + ObjectPoolItemText(item));
            return false;
        }
        found->second->Release();
        usedObjectDictionary_.erase(found);
        return true;
    }

    int Count() const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::ObjectPool_Count, int);
        return static_cast<int>(listObjects_.size());
    }
    int CountUsedItems() const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::ObjectPool_CountUsedItems, int);
        return static_cast<int>(usedObjectDictionary_.size());
    }

private:
    std::vector<std::unique_ptr<ObjectPoolContainer<T>>> listObjects_;
    std::unordered_map<T, ObjectPoolContainer<T>*> usedObjectDictionary_;
    Factory factoryFuc_;
    AliveTest alive_;
    int lastObjectIndex_ = 0;
};
