// A receiver that goes while its timer, its frame update entry and its event subscription are live:
// none of the three calls into it again, and each is dropped. Under AddressSanitizer a call into
// the freed receiver fails the run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/testing/QorLoopFixture.h"
#include "host/base/Event.h"
#include "host/base/Lifetime.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"

namespace {

using Qor::FrameUpdateRegistry;
using Qor::TimerManager;

// Counts its calls in itself, so that a call after it has gone reads freed memory.
struct Calls {
    int timer = 0;
    int update = 0;
    int event = 0;
};

template <typename Receiver>
void Subscribe(Receiver* r, Host::Event<>& event) {
    TimerManager::Tick(TimerManager::Inf, 0.0f, TimerManager::CallBack::Bind(r, &Receiver::OnTimer, "OnTimer"));
    FrameUpdateRegistry::RegisterUpdate(r, [r](float) { ++r->calls.update; });
    event.Add(r, [r] { ++r->calls.event; });
}

// A plain class that lends its lifetime.
struct Listener {
    void OnTimer() { ++calls.timer; }
    Host::WeakGuard Lifeline() const { return lifetime.Guard(); }
    Calls calls;
    Host::Lifetime lifetime;
};

// A host object, destroyed through the world.
class Watcher : public Host::Behaviour {
public:
    void OnTimer() { ++calls.timer; }
    Calls calls;
};

class ReceiverLifetimeTest : public Qor::Testing::QorLoopFixture {
protected:
    void StepAndRaise(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1, 0.5f);
            event.Raise();
        }
    }
    Host::Event<> event;
};

TEST_F(ReceiverLifetimeTest, CallbacksOfAGoneReceiverAreSkippedAndDropped) {
    struct Case {
        const char* name;
        // Makes a receiver, subscribes it, and answers its calls and how to make it go.
        std::function<std::pair<const Calls*, std::function<void()>>()> make;
    };
    const Case cases[] = {
        {"a plain class holding a lifetime",
         [&] {
             auto* r = new Listener;
             Subscribe(r, event);
             return std::pair<const Calls*, std::function<void()>>{&r->calls, [r] { delete r; }};
         }},
        {"a component destroyed through the world",
         [&] {
             auto* r = Create("watcher")->AddComponent<Watcher>();
             Subscribe(r, event);
             return std::pair<const Calls*, std::function<void()>>{&r->calls, [this, r] { world().Destroy(r); }};
         }},
    };
    TimerManager::Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int timers = TimerManager::Count();
        const int updates = FrameUpdateRegistry::UpdateController()->UpperBound();
        auto [calls, end] = c.make();
        StepAndRaise(2);
        ASSERT_GE(calls->timer, 1);
        EXPECT_EQ(calls->update, 2);
        EXPECT_EQ(calls->event, 2);

        end();
        StepAndRaise(3);
        EXPECT_EQ(TimerManager::Count(), timers);
        EXPECT_EQ(FrameUpdateRegistry::UpdateController()->UpperBound(), updates);
        EXPECT_EQ(event.Count(), 0u);
        EXPECT_TRUE(logs().Messages(Host::LogType::Error).empty());
    }
}

TEST_F(ReceiverLifetimeTest, ANewReceiverAtAGoneOnesAddressIsANewListener) {
    // The registry refuses a second entry for a live listener, but the entry of a gone receiver
    // whose address a new one took is not live.
    alignas(Listener) unsigned char place[sizeof(Listener)];
    auto* first = new (place) Listener;
    FrameUpdateRegistry::RegisterUpdate(first, [](float) { ADD_FAILURE() << "the gone receiver was called"; });
    first->~Listener();
    auto* second = new (place) Listener;
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    int calls = 0;
    FrameUpdateRegistry::RegisterUpdate(second, [&](float) { ++calls; });
    FrameUpdateRegistry::RegisterUpdate(second, [](float) { ADD_FAILURE() << "a live listener was replaced"; });
    Step(2);
    EXPECT_EQ(calls, 2);
    second->~Listener();
}

}  // namespace
