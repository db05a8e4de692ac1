// Qor::PriorityQueue: a binary max-heap in one array; Pop hands out a greatest element. Elements
// order themselves through CompareTo (negative, zero, positive), or through <=> for plain values.
// Not stable. One thread at a time.
#pragma once

#include <compare>
#include <concepts>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Qor {

template <typename T>
concept SelfComparable = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
}
|| std::three_way_comparable<T>;

template <SelfComparable T>
class PriorityQueue {
public:
    // `capability` slots to start with; the heap doubles when full.
    explicit PriorityQueue(int capability) : capability_(capability), heap_(static_cast<std::size_t>(capability)) {}

    int Count() const { return count_; }
    int Capability() const { return capability_; }
    // All `Capability` slots; slots from `Count` on hold what was popped last or the default.
    const std::vector<T>& Heap() const { return heap_; }
    bool Empty() const { return count_ < 1; }

    void Clear() {
        for (int i = 0; i < count_; ++i) heap_[static_cast<std::size_t>(i)] = T{};
        count_ = 0;
    }
    // Only grows.
    void Resize(int newCapacity) {
        if (newCapacity <= capability_) return;
        heap_.resize(static_cast<std::size_t>(newCapacity));
        capability_ = newCapacity;
    }

    void Push(T ele) {
        // Doubling an empty array would leave it empty: start again from one slot.
        if (count_ >= capability_) Resize(capability_ > 0 ? capability_ * 2 : 1);
        At(count_) = std::move(ele);
        ++count_;
        ShiftUp(count_ - 1);
    }
    // An empty queue throws std::out_of_range and stays as it is.
    T Pop() {
        ThrowIfEmpty();
        --count_;
        Swap(0, count_);
        if (count_ > 0) ShiftDown(0);
        return At(count_);
    }
    const T& Peek() const {
        ThrowIfEmpty();
        return heap_[0];
    }

private:
    static int Compare(const T& a, const T& b) {
        if constexpr (requires { a.CompareTo(b); }) {
            return static_cast<int>(a.CompareTo(b));
        } else {
            const auto c = a <=> b;
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
    void ThrowIfEmpty() const {
        if (Empty()) throw std::out_of_range("The priority queue is empty.");
    }
    T& At(int i) { return heap_[static_cast<std::size_t>(i)]; }
    bool IsLeaf(int pos) const { return pos >= count_ / 2 && pos < count_; }
    static int LeftChild(int pos) { return 2 * pos + 1; }
    static int RightChild(int pos) { return 2 * pos + 2; }
    static int Parent(int pos) { return (pos - 1) / 2; }
    void Swap(int a, int b) { std::swap(At(a), At(b)); }

    void ShiftUp(int pos) {
        // An element rises only past parents strictly smaller than it.
        while (pos > 0) {
            const int parent = Parent(pos);
            if (Compare(At(pos), At(parent)) <= 0) return;
            Swap(pos, parent);
            pos = parent;
        }
    }
    void ShiftDown(int pos) {
        while (!IsLeaf(pos) && pos < count_ / 2) {
            int child = LeftChild(pos);
            // Between equal children the left one is taken.
            if (RightChild(pos) < count_ && Compare(At(RightChild(pos)), At(child)) > 0) child = RightChild(pos);
            if (Compare(At(pos), At(child)) > 0) return;
            Swap(pos, child);
            pos = child;
        }
    }

    int count_ = 0;
    int capability_;
    std::vector<T> heap_;
};

}  // namespace Qor
