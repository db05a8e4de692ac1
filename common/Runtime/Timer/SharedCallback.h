// Qor::SharedCallback<F>: a callable shared between a loop list's slot and the calls of it in
// progress, so that a callback may replace or remove its own entry while it runs. Counted without
// atomics: the loop lists live on the main thread only, and an atomic count taken on every call of
// every listener would cost more than most of the calls. The shared box is one cache line; a list
// takes its boxes from a SharedCallback<F>::Pool of its own, so that they lie side by side and
// cost no heap call each. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Qor {

template <typename F>
class SharedCallback {
public:
    class Pool;

private:
    // One cache line for the usual callable, so that one fetch brings all a call reads.
    struct alignas(64) Box {
        int refs;
        Pool* pool;
        F fn;
    };

public:
    // Room for boxes, made in blocks that never move and reused once let go. It must outlive
    // every callback made from it.
    class Pool {
    public:
        Pool() = default;
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

    private:
        friend class SharedCallback;
        static constexpr std::size_t kBlock = 256;
        struct Room {
            alignas(Box) std::byte bytes[sizeof(Box)];
        };

        Box* Make(F fn) {
            void* room = nullptr;
            if (free_) {
                room = std::exchange(free_, *static_cast<void**>(free_));
            } else {
                if (blocks_.empty() || used_ == kBlock) {
                    blocks_.push_back(std::make_unique<Room[]>(kBlock));
                    used_ = 0;
                }
                room = &blocks_.back()[used_++];
            }
            return new (room) Box{1, this, std::move(fn)};
        }
        void Free(Box* box) {
            box->~Box();
            void* room = box;
            *static_cast<void**>(room) = free_;
            free_ = room;
        }

        std::vector<std::unique_ptr<Room[]>> blocks_;
        std::size_t used_ = 0;
        // The first room let go; each holds the next.
        void* free_ = nullptr;
    };

    SharedCallback() = default;
    explicit SharedCallback(F fn) : box_(new Box{1, nullptr, std::move(fn)}) {}
    SharedCallback(F fn, Pool& pool) : box_(pool.Make(std::move(fn))) {}
    SharedCallback(const SharedCallback& other) : box_(other.box_) {
        if (box_) ++box_->refs;
    }
    SharedCallback(SharedCallback&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    SharedCallback& operator=(SharedCallback other) noexcept {
        std::swap(box_, other.box_);
        return *this;
    }
    ~SharedCallback() {
        if (!box_ || --box_->refs != 0) return;
        if (box_->pool)
            box_->pool->Free(box_);
        else
            delete box_;
    }

    explicit operator bool() const { return box_ != nullptr; }
    const F& operator*() const { return box_->fn; }
    // How many holders share the callable (0 when empty).
    int use_count() const { return box_ ? box_->refs : 0; }
    // The shared callable's identity: equal for holders of the same one, null when empty.
    const void* Identity() const { return box_; }

private:
    Box* box_ = nullptr;
};

}  // namespace Qor
