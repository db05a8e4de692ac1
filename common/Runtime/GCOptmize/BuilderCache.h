// Qor::BuilderCache<Builder>: the slot bookkeeping both builder caches share. At most five builders:
// those handed out first, the free ones after them; builders above the size limit are never kept.
// No lock: an instance belongs to one thread.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "host/base/EnumNames.h"

namespace Qor {

// How a cache makes, measures, empties and grows its builder type; specialised beside each cache.
template <typename Builder>
struct BuilderTraits;

// What Acquire does when no free builder is large enough: grow the last free one, or make a new one
// and leave the small free ones free. Outside the class template, so that every cache shares the
// one type and its names.
enum class BuilderCacheWhenNoneFits { GrowLastFree, MakeNew };
HOST_ENUM_NAMES(BuilderCacheWhenNoneFits, GrowLastFree, MakeNew);

template <typename Builder>
class BuilderCache {
public:
    using Ptr = std::shared_ptr<Builder>;
    using Traits = BuilderTraits<Builder>;
    static constexpr int MAX_BUILDER_COUNT = 5;

    using WhenNoneFits = BuilderCacheWhenNoneFits;

    BuilderCache(int maxBufferSize, WhenNoneFits whenNoneFits)
        : maxBufferSize_(maxBufferSize), whenNoneFits_(whenNoneFits) {
        _builders.reserve(MAX_BUILDER_COUNT);
    }

    // A cleared builder of at least `capacity`; it is uncached (Release ignores it) when it is
    // larger than the limit or every slot is taken.
    Ptr Acquire(int capacity) {
        const int count = Count();
        int chosen = -1;
        for (int k = usedCount; k < count; ++k) {
            if (Traits::Capacity(*_builders[k]) >= capacity) {
                chosen = k;
                break;
            }
        }
        if (chosen >= 0) {
            Traits::Clear(*_builders[chosen]);
        } else if (whenNoneFits_ == WhenNoneFits::GrowLastFree && usedCount < count) {
            chosen = count - 1;
            Traits::Clear(*_builders[chosen]);
            Traits::Grow(*_builders[chosen], capacity);
        } else {
            Ptr made = Traits::Make(capacity);
            if (capacity > maxBufferSize_ || count >= MAX_BUILDER_COUNT) return made;
            _builders.push_back(std::move(made));
            chosen = count;
        }
        Swap(chosen, usedCount);
        return _builders[usedCount++];
    }

    // Gives `sb` back. A builder the cache does not hold joins it only without bStrictCheck.
    void Release(const Ptr& sb, bool bStrictCheck) { ReleaseImpl(sb.get(), bStrictCheck ? nullptr : &sb); }
    // The strict release of a builder known by reference (a builder giving itself back).
    void ReleaseHeld(const Builder& sb) { ReleaseImpl(&sb, nullptr); }

    // Adds up to `count` free builders of `capacity`, as far as the slots allow. Throws
    // ArgumentOutOfRangeException for a count or capacity below 1.
    void Preserve(int count, int capacity) {
        if (count < 1) throw ArgumentOutOfRangeException("count", "ArgumentOutOfRange_MustBePositive");
        if (capacity < 1) throw ArgumentOutOfRangeException("capacity", "ArgumentOutOfRange_MustBePositive");
        for (int k = std::min(count, MAX_BUILDER_COUNT - Count()); k > 0; --k)
            _builders.push_back(Traits::Make(capacity));
    }

    // Exchanges two slots; false (and nothing done) when they are the same. Throws
    // ArgumentOutOfRangeException for a slot that does not exist.
    bool Swap(int src, int dest) {
        if (src < 0 || src >= Count()) throw ArgumentOutOfRangeException("src", "ArgumentOutOfRange_Index");
        if (dest < 0 || dest >= Count()) throw ArgumentOutOfRangeException("dest", "ArgumentOutOfRange_Index");
        if (src == dest) return false;
        std::swap(_builders[src], _builders[dest]);
        return true;
    }

    int UsedCount() const { return usedCount; }
    int Count() const { return static_cast<int>(_builders.size()); }
    const Ptr& Slot(int k) const { return _builders.at(static_cast<std::size_t>(k)); }

private:
    // `owner` is the caller's handle, needed only to take in a builder the cache does not hold.
    void ReleaseImpl(const Builder* sb, const Ptr* owner) {
        if (sb == nullptr || Traits::Capacity(*sb) > maxBufferSize_) return;
        for (int k = 0; k < Count(); ++k) {
            if (_builders[k].get() != sb) continue;
            if (k < usedCount) {
                Swap(k, usedCount - 1);
                --usedCount;
            }
            return;
        }
        if (owner == nullptr) return;
        if (usedCount == Count() && usedCount >= 2) {
            // Every slot is out: the newcomer takes slot 0 and its old builder leaves the cache.
            _builders[0] = *owner;
            Swap(0, usedCount - 1);
            --usedCount;
        } else if (Count() < MAX_BUILDER_COUNT) {
            _builders.push_back(*owner);
        }
    }

    std::vector<Ptr> _builders;
    int usedCount = 0;
    int maxBufferSize_;
    WhenNoneFits whenNoneFits_;
};

}  // namespace Qor
