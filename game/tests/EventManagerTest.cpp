/*
 * Checks the event bus: listeners are registered under an event name and called in order with
 * optional keyed data. Most tests let listeners write their names into one shared log and compare
 * it with the expected order of calls. The rest cover typed reading of parameters, where a failed
 * read throws out of the raise, and objects destroyed while the bus or the data still refers to
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "host/object/World.h"
#include "host/testing/HostFixture.h"

namespace {

using ResourceId = Brask::GameEnum::ResourceId;

// A listener owner that records its calls in one shared log.
class Recorder {
public:
    // Keeps a reference to the log, which therefore has to outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnEvent(EventData*) { log_.push_back(name_); }
    void OnOther(EventData*) { log_.push_back(name_ + ".other"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class EventManagerTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        bus = Create("bus")->AddComponent<EventManager>();
    }
    // Makes a new handler on each call. Removal works with such a copy because handlers match by
    // object and method, not by being the same instance.
    EventManager::GameEventHandler Handler(Recorder& r) { return {&r, &Recorder::OnEvent}; }
    EventManager* bus = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EventManagerTest, ListenersRunInOrderAndEqualListenersCountTwice) {
    Recorder a("a", calls), b("b", calls);
    bus->TriggerEvent("Nobody");  // no entry: nothing
    bus->StartListening("E", Handler(a));
    bus->StartListening("E", Handler(b));
    // A repeated listener is kept as a second entry and runs twice.
    bus->StartListening("E", Handler(a));
    bus->StartListening("E", {&a, &Recorder::OnOther});
    bus->TriggerEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "a.other"}));

    // A newly made equal listener removes the last-added one only.
    calls.clear();
    // Of the two entries for "a" the later one goes, so "a" still runs ahead of "b".
    bus->StopListening("E", Handler(a));
    bus->TriggerEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a.other"}));

    calls.clear();
    bus->StopListening("E", Handler(a));
    bus->StopListening("E", Handler(b));
    bus->StopListening("E", Handler(b));  // not registered: no change
    bus->StopListening("Missing", Handler(b));
    // The same object with another method is a separate listener and needs its own removal.
    bus->StopListening("E", {&a, &Recorder::OnOther});
    bus->TriggerEvent("E");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, ARaiseRunsTheListAsItBeganAndNestedRaisesRunAtOnce) {
    Recorder late("late", calls), second("second", calls), inner("inner", calls);
    // Gives the lambda a fixed address to be registered under, as it has no owner object.
    static const int kFirst = 0;
    bus->StartListening("E", EventManager::GameEventHandler(&kFirst, &kFirst, [&](EventData*) {
                            calls.push_back("first");
                            bus->StopListening("E", Handler(second));  // still called in this raise
                            bus->StartListening("E", Handler(late));   // called from the next raise
                            // Runs to its end before the outer raise goes on, so "inner" is logged
                            // between "first" and "second".
                            bus->TriggerEvent("Inner");
                        }));
    bus->StartListening("E", Handler(second));
    bus->StartListening("Inner", Handler(inner));

    bus->TriggerEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "second"}));
    calls.clear();
    // The first raise added "late" once; this removes it and the repeat finds nothing.
    bus->StopListening("E", Handler(late));
    bus->StopListening("E", Handler(late));
    bus->TriggerEvent("E");
    // The first listener re-adds "late" on each raise; "second" is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner"}));
}

TEST_F(EventManagerTest, AWrongParameterTypeThrowsAndStopsTheLaterListeners) {
    Recorder after("after", calls);
    std::vector<std::string> errors;
    // Turns a function on EventData& into a listener that takes a pointer. The function is
    // captured by value, because the parameter is gone once this returns.
    auto reader = [&](auto read) { return [&, read](EventData* data) { read(*data); }; };
    static const int kInt = 0, kEnum = 0;
    bus->StartListening("Int", EventManager::GameEventHandler(
                                   &kInt, &kInt, reader([](EventData& d) { d.GetParameter<float>("amount"); })));
    bus->StartListening("Int", Handler(after));
    // The value is an enumeration, and reading it as int is refused, not converted.
    bus->StartListening("Enum", EventManager::GameEventHandler(
                                    &kEnum, &kEnum, reader([](EventData& d) { d.GetParameter<int>("resourceId"); })));
    bus->StartListening("Enum", Handler(after));

    EventData data;
    data.AddParameter("amount", 5);
    data.AddParameter("amount", 7);  // the second value stays
    data.AddParameter("resourceId", ResourceId::Wood);
    EXPECT_EQ(data.GetParameter<int>("amount"), 7);
    EXPECT_EQ(data.GetParameter<ResourceId>("resourceId"), ResourceId::Wood);

    struct Case {
        const char* event;
        const char* message;
    };
    for (const Case& c : {Case{"Int", "Parameter with key 'amount' not found or is not of type float."},
                          Case{"Enum", "Parameter with key 'resourceId' not found or is not of type int."}}) {
        SCOPED_TRACE(c.event);
        // Caught by hand so that the exact message can be compared.
        try {
            // The exception leaves the raise itself, so the listener registered after the reader
            // is not reached.
            bus->TriggerEvent(c.event, &data);
            ADD_FAILURE() << "no error";
        } catch (const EventParameterNotFound& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_TRUE(calls.empty());
    // An absent key gives the same exception as a wrong type.
    EXPECT_THROW(data.GetParameter<int>("missing"), EventParameterNotFound);
}

TEST_F(EventManagerTest, ObjectParametersReadAsTheirClassAndAbsentOnceDestroyed) {
    Host::GameObject* enemy = Create("enemy");
    EventData data;
    data.AddParameter("enemy", enemy);
    EXPECT_EQ(data.GetParameter<Host::GameObject*>("enemy"), enemy);
    // Reading as a base class works; Component below is no base of GameObject and is refused.
    EXPECT_EQ(data.GetParameter<Host::Object*>("enemy"), enemy);
    EXPECT_THROW(data.GetParameter<Host::Component*>("enemy"), EventParameterNotFound);
    // Destroyed at once, without a step. The data must notice this, or it would hand out a
    // dangling pointer.
    world().DestroyImmediate(enemy);
    EXPECT_THROW(data.GetParameter<Host::GameObject*>("enemy"), EventParameterNotFound);
}

TEST_F(EventManagerTest, AnEventWithoutDataReachesListenersWithNoneAndDeadOwnersAreSkipped) {
    // A Behaviour, so the bus can tell that its owner has been destroyed.
    struct Owner : Host::Behaviour {
        void On(EventData* data) { seen.push_back(data == nullptr); }
        std::vector<bool> seen;
    };
    Owner* owner = Create("owner")->AddComponent<Owner>();
    bus->StartListening("ShowTaskInfo", {owner, &Owner::On});
    bus->TriggerEvent("ShowTaskInfo");
    // One call, and its data pointer was null.
    EXPECT_EQ(owner->seen, std::vector<bool>{true});
    world().Destroy(owner);
    // Lets the deferred destruction finish before the next raise.
    Step();
    bus->TriggerEvent("ShowTaskInfo");  // the owner's listener is skipped, not called into freed memory
}

}  // namespace
