/*
 * Checks a greatest-first queue for pop order, growth of its storage and behaviour when empty,
 * using plain ints and a struct that compares itself. Drain empties the queue it is given, so its
 * result is the pop order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Runtime/Collection/PriorityQueue.h"

namespace {

using Qor::PriorityQueue;

// Orders itself by priority alone, as the scheduler's tasks do.
struct Task {
    int priority = 0;
    std::string name;
    // A positive result means this task is greater and pops earlier. The difference cannot
    // overflow for the priorities used here, 0 to 22.
    int CompareTo(const Task& other) const { return priority - other.priority; }
};

std::vector<int> Drain(PriorityQueue<int>& q) {
    std::vector<int> out;
    while (!q.Empty()) out.push_back(q.Pop());
    return out;
}

TEST(PriorityQueueTest, PopsGreatestFirst) {
    PriorityQueue<int> q(100);
    for (int v : {5, 1, 9, 3}) q.Push(v);
    EXPECT_EQ(q.Peek(), 9);
    EXPECT_EQ(Drain(q), (std::vector<int>{9, 5, 3, 1}));
    EXPECT_TRUE(q.Empty());

    // A larger scrambled run, with duplicates, through a self-comparing element.
    PriorityQueue<Task> tasks(1);
    std::vector<int> pushed;
    // Yields 0, 14, 5, 19 and so on; 200 values over 23 remainders repeat each priority eight or
    // nine times.
    for (int i = 0; i < 200; ++i) pushed.push_back((i * 37) % 23);
    for (int p : pushed) tasks.Push({p, "t"});
    std::sort(pushed.rbegin(), pushed.rend());
    std::vector<int> popped;
    while (!tasks.Empty()) {
        const int next = tasks.Peek().priority;
        EXPECT_EQ(tasks.Pop().priority, next);
        popped.push_back(next);
    }
    EXPECT_EQ(popped, pushed);
}

TEST(PriorityQueueTest, GrowsByDoublingAndOnlyGrows) {
    PriorityQueue<int> q(2);
    std::vector<int> capabilities;
    for (int i = 0; i < 5; ++i) {
        q.Push(i);
        capabilities.push_back(q.Capability());
    }
    // The third push finds both slots taken and doubles to 4; the fifth doubles to 8.
    EXPECT_EQ(capabilities, (std::vector<int>{2, 2, 4, 4, 8}));
    q.Resize(3);
    EXPECT_EQ(q.Capability(), 8);
    // Heap() exposes the unused slots too, so its size is the capability, not the five elements
    // held.
    EXPECT_EQ(q.Heap().size(), 8u);

    // A queue made without room still takes elements.
    PriorityQueue<int> none(0);
    none.Push(4);
    none.Push(6);
    EXPECT_EQ(none.Capability(), 2);
    EXPECT_EQ(Drain(none), (std::vector<int>{6, 4}));
}

TEST(PriorityQueueTest, EmptyPopAndPeekThrowAndClearResetsSlots) {
    PriorityQueue<int> q(4);
    EXPECT_THROW(q.Pop(), std::out_of_range);
    EXPECT_THROW(q.Peek(), std::out_of_range);
    q.Push(3);
    EXPECT_EQ(q.Pop(), 3);
    EXPECT_THROW(q.Pop(), std::out_of_range);
    EXPECT_EQ(q.Count(), 0);

    for (int v : {7, 8, 9}) q.Push(v);
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    EXPECT_EQ(q.Capability(), 4);
    // Clear keeps the four slots but sets them back to the default value, so old elements do not
    // linger in them.
    EXPECT_EQ(q.Heap(), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
