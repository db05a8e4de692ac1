// Qor::LoopActionController: one list of per-frame callbacks keyed by listener, kept as a compact
// array of nodes. Removal only marks a node; the array is compacted before the next run, so
// callbacks may add and remove entries of the list that is running them. A callback that replaces
// or drops its own entry, or makes the array grow, runs to its end: the list holds on to a
// callable it overwrites while that callable runs. Main thread; no lock.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Timer/LoopListener.h"
#include "common/Runtime/Timer/SharedCallback.h"
#include "host/base/Log.h"

namespace Qor {

// One slot of a list. The callback is shared, so that the list can keep a running callable alive
// past its slot (see LoopActionController) and the array can grow under a running call.
template <typename TCallback>
struct LoopNode {
    SharedCallback<TCallback> Action;
    bool IsUsing = false;
    LoopListener Listener;

    void SetValue(LoopListener newListener, SharedCallback<TCallback> newAction, bool isUsing = true) {
        Listener = std::move(newListener);
        Action = std::move(newAction);
        IsUsing = isUsing;
    }
};

namespace Detail {
// Logs a callback's error as message, line break and stack trace.
void LogLoopCallbackError(std::exception_ptr error);
void LogLoopExpand(int length);
}  // namespace Detail

template <typename TCallback, typename TNode = LoopNode<TCallback>>
class LoopActionController {
public:
    static constexpr int QueueInitLength = 256;
    static constexpr int MaxQueueLength = 0x7FEFFFFF;

    LoopActionController() : m_Queue(QueueInitLength) {}
    virtual ~LoopActionController() = default;
    LoopActionController(const LoopActionController&) = delete;
    LoopActionController& operator=(const LoopActionController&) = delete;

    // Calls the callback of the live node in `slot`.
    virtual void InvokeAction(int slot) = 0;

    // Moves the node of `lastNodeIndex` into the freed `nodeIndex` and clears the last slot.
    virtual void RemoveNode(int nodeIndex, int lastNodeIndex) {
        KeepIfRunning(m_Queue[nodeIndex]);
        KeepIfRunning(m_Queue[lastNodeIndex]);
        m_ListenerToIndex.erase(m_Queue[nodeIndex].Listener);
        if (nodeIndex != lastNodeIndex) {
            m_Queue[nodeIndex] = std::move(m_Queue[lastNodeIndex]);
            m_ListenerToIndex[m_Queue[nodeIndex].Listener] = nodeIndex;
        }
        m_Queue[lastNodeIndex] = TNode{};
    }

    // The node's slot, or -1 when refused (no listener, no callback, or the listener is live).
    virtual int AddAction(const LoopListener& listener, TCallback action) {
        if (listener.IsNull()) {
            D::Warning("Fail to add an action to queue. Listener is null");
            return -1;
        }
        if (!action) {
            D::Warning("Fail to add an action to queue. Action is null");
            return -1;
        }
        if (auto it = m_ListenerToIndex.find(listener); it != m_ListenerToIndex.end()) {
            TNode& node = m_Queue[it->second];
            // A gone object's address may come back as a new object's: its node is not live.
            if (node.IsUsing && !node.Listener.Expired()) return -1;
            KeepIfRunning(node);
            node.SetValue(listener, SharedCallback<TCallback>(std::move(action), m_Boxes));
            return it->second;
        }
        if (m_UpperBound == static_cast<int>(m_Queue.size())) Expand(m_UpperBound + 1);
        m_Queue[m_UpperBound].SetValue(listener, SharedCallback<TCallback>(std::move(action), m_Boxes));
        m_ListenerToIndex[listener] = m_UpperBound;
        return m_UpperBound++;
    }

    // Compacts when needed, then calls every live node from the highest slot down.
    virtual void Perform() {
        PerformEach([this](int slot) { InvokeAction(slot); });
    }

    // Marks the listener's node removed; it stays in its slot until the next compaction.
    void RemoveAction(const LoopListener& listener) {
        if (listener.IsNull()) {
            D::Warning("Fail to remove an action from queue. Listener is null");
            return;
        }
        auto it = m_ListenerToIndex.find(listener);
        if (it == m_ListenerToIndex.end()) return;
        if (it->second >= 0 && it->second < m_UpperBound) {
            MarkRemoved(it->second);
        } else {
            D::Warning("Node index should between zero and m_UpperBound!!! Listener is {0}", listener.ToString());
        }
    }

    // Grows the array when it has fewer than `min` slots; true when it grew.
    bool EnsureCapacity(int min) {
        if (static_cast<int>(m_Queue.size()) >= min) return false;
        Expand(min);
        return true;
    }

    // Halves the array when it is large and mostly empty.
    void TrimExcess() {
        const int length = static_cast<int>(m_Queue.size());
        if (length > 512 && m_UpperBound < length / 4) m_Queue.resize(length / 2);
    }

    // Removes the marked nodes, from the highest slot down, each by moving the last node into
    // its slot. Only the slots marked since the last compaction are looked at.
    void Resync() {
        std::sort(m_Marked.begin(), m_Marked.end(), std::greater<>());
        m_Marked.erase(std::unique(m_Marked.begin(), m_Marked.end()), m_Marked.end());
        for (const int slot : m_Marked) {
            // A marked node revived since stays.
            if (slot >= m_UpperBound || m_Queue[slot].IsUsing) continue;
            --m_UpperBound;
            RemoveNode(slot, m_UpperBound);
        }
        m_Marked.clear();
        m_NeedResync = false;
    }

    // Calls a live node, logging what its callback throws. A node whose listener has gone is
    // removed instead, without a word.
    void DoPerform(int slot) {
        DoPerformWith(slot, [this](int s) { InvokeAction(s); });
    }

    void WipeQueue() {
        for (int slot = 0; slot < m_UpperBound; ++slot) {
            KeepIfRunning(m_Queue[slot]);
            m_Queue[slot] = TNode{};
        }
        m_ListenerToIndex.clear();
        m_Marked.clear();
        m_UpperBound = 0;
    }

    // Slots in use (live or marked removed) and the array's length.
    int UpperBound() const { return m_UpperBound; }
    int Capacity() const { return static_cast<int>(m_Queue.size()); }
    bool NeedResync() const { return m_NeedResync; }

protected:
    // Perform and DoPerform with `invoke(slot)` in place of InvokeAction: a final list passes its
    // own call, which the compiler can then inline into the walk.
    template <typename Invoke>
    void PerformEach(Invoke invoke) {
        if (m_NeedResync) Resync();
        // One frame of the running calls for the whole walk: each call only notes its callable.
        Running running{nullptr, m_Running};
        m_Running = &running;
        for (int slot = m_UpperBound - 1; slot >= 0; --slot) {
            // The callables live apart from the array: ask for one a few slots ahead while this
            // one runs, so that a long list does not wait on memory at every slot.
            if (slot >= 2 * kPrefetchAhead && slot < static_cast<int>(m_Queue.size())) {
                __builtin_prefetch(&m_Queue[slot - 2 * kPrefetchAhead]);
                __builtin_prefetch(m_Queue[slot - kPrefetchAhead].Action.Identity());
            }
            CallSlot(slot, running, invoke);
        }
        m_Running = running.outer;
        if (!m_Running) ReleaseKept();
    }
    template <typename Invoke>
    void DoPerformWith(int slot, Invoke invoke) {
        Running running{nullptr, m_Running};
        m_Running = &running;
        CallSlot(slot, running, invoke);
        m_Running = running.outer;
        if (!m_Running) ReleaseKept();
    }

    // Made first and so gone last: every callback of the list lives in it.
    typename SharedCallback<TCallback>::Pool m_Boxes;
    std::vector<TNode> m_Queue;
    std::unordered_map<LoopListener, int> m_ListenerToIndex;
    int m_UpperBound = 0;
    bool m_NeedResync = false;

private:
    static constexpr int kPrefetchAhead = 16;

    // The callables being called, innermost first (a callback may run a list itself): one per
    // walk of the list, naming the callable of its call in progress (or the last one made).
    struct Running {
        const void* callable;
        Running* outer;
    };

    template <typename Invoke>
    void CallSlot(int slot, Running& running, Invoke invoke) {
        if (slot < 0 || slot >= static_cast<int>(m_Queue.size()) || !m_Queue[slot].IsUsing) return;
        if (m_Queue[slot].Listener.Expired()) {
            MarkRemoved(slot);
            return;
        }
        // InvokeAction calls the callable in the slot's box without holding a count of its own:
        // what overwrites the slot during the call hands the box to m_Kept (KeepIfRunning).
        running.callable = m_Queue[slot].Action.Identity();
        try {
            invoke(slot);
        } catch (...) {
            Detail::LogLoopCallbackError(std::current_exception());
        }
        // What the call kept goes as it ends, unless an outer call still runs.
        if (!m_Kept.empty() && !running.outer) {
            running.callable = nullptr;
            ReleaseKept();
        }
    }

    // Lets go of the kept callables once no call runs, outside the member: a callable's captures
    // may reach this list as they go.
    void ReleaseKept() {
        if (m_Kept.empty()) return;
        const std::vector<SharedCallback<TCallback>> kept = std::move(m_Kept);
        m_Kept.clear();
    }

    // Keeps the node's callable alive until the calls in progress end, when one of them runs it.
    void KeepIfRunning(const TNode& node) {
        for (const Running* r = m_Running; r != nullptr; r = r->outer) {
            if (node.Action && node.Action.Identity() == r->callable) {
                m_Kept.push_back(node.Action);
                return;
            }
        }
    }

    void MarkRemoved(int slot) {
        m_Queue[slot].IsUsing = false;
        m_Marked.push_back(slot);
        m_NeedResync = true;
    }

    Running* m_Running = nullptr;
    std::vector<SharedCallback<TCallback>> m_Kept;
    // The slots marked removed since the last compaction (a slot may come more than once).
    std::vector<int> m_Marked;

    void Expand(int needed) {
        const long long doubled = m_Queue.empty() ? 4 : static_cast<long long>(m_Queue.size()) * 2;
        const int length = static_cast<int>(std::max<long long>(std::min<long long>(doubled, MaxQueueLength), needed));
        Detail::LogLoopExpand(length);
        m_Queue.resize(length);
    }
};

}  // namespace Qor
