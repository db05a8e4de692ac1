// Host::ScratchLists<T>: lists kept for reuse by code that must not allocate once warm, one per
// nesting level, so that a callback which re-enters the same code (a handler resizing a rectangle
// again, an OnEnable switching another object) gets a list of its own while the outer call still
// walks its list. Take one with a Lease for the length of a call. One instance per thread
// (thread_local); not shared between threads.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace Host {

template <typename T>
class ScratchLists {
public:
    // An empty list for this nesting level, given back when the lease ends.
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Take()) {}
        ~Lease() {
            list_.clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& Take() {
        if (depth_ == lists_.size()) lists_.emplace_back();
        std::vector<T>& list = lists_[depth_++];
        list.clear();
        return list;
    }
    std::deque<std::vector<T>> lists_;  // a deque keeps the lists in place as it grows
    std::size_t depth_ = 0;
};

}  // namespace Host
