// The hub's event bus: delivery at the next pump, the "not exist" line, replaced registrations,
// what a removal right after a firing changes for typed and named events, a throwing listener,
// the notification channel, listeners that went before the delivery, and the Android side's
// foreground changes fired as the hub's events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "host/base/Lifetime.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynActivityLifecycle.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Native/ForegroundChangeTool.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Vyn::V3SDKManager;
using Vyn::VynThreadMgr;
using Type = V3SDKManager::V3EventType;

// Gives each test the hub, a list of heard calls and two keys. Listeners note themselves in the
// list in the order they run, so the tests can compare order and count in one step.
class EventBusTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        hub = V3SDKManager::Instance();
        ASSERT_NE(hub, nullptr);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }
    // A listener that records its name and the first argument (an int) when there is one.
    V3SDKManager::EventCallback Record(const std::string& name) {
        // The closure holds this fixture by pointer and may run at a later pump, so it must not
        // outlive the test. With argument 7 the listener "first" records "first:7"; with no
        // argument, or one that is not an int, it records the name alone.
        return [this, name](const V3SDKManager::EventArgs& args) {
            const int* value = args.empty() ? nullptr : Host::As<int>(args[0]);
            calls.push_back(name + (value ? ":" + std::to_string(*value) : ""));
        };
    }
    V3SDKManager* hub = nullptr;
    std::vector<std::string> calls;
    // Their addresses identify the listeners; the values are not read. Two keys allow two
    // listeners on the same event.
    int a = 0, b = 0;  // listener keys
};

TEST_F(EventBusTest, DeliveryWaitsForThePumpAndUnknownEventsOnlyLog) {
    // Nobody has registered for either event yet, so both firings log the line at once, before a
    // pump.
    hub->FireEvent(Type::OnApplicationPause);
    hub->FireEvent("never");
    EXPECT_TRUE(logs().Contains("[sdkvyn]: FireEvent(OnApplicationPause)not exist!"));
    EXPECT_TRUE(logs().Contains("[sdkvyn]: FireEvent(never)not exist!"));

    hub->RegisterEvent(Type::RefreshMail, Record("first"), &a);
    hub->RegisterEvent(Type::RefreshMail, Record("second"), &a);  // replaces
    hub->RegisterEvent(Type::RefreshMail, Record("other"), &b);
    hub->RegisterEvent("ChatHandlerOnLogin", Record("named"), &a);
    // Both firings are queued here; the empty list checked below shows that no listener ran inside
    // FireEvent.
    hub->FireEvent(Type::RefreshMail, {Host::Any(7)});
    hub->FireEvent("ChatHandlerOnLogin", {Host::Any(8)});
    EXPECT_TRUE(calls.empty());
    VynThreadMgr::FixedUpdate();
    // The replacement answers in the place of the first registration, before the other key, and
    // the two events are delivered in the order they were fired.
    EXPECT_EQ(calls, (std::vector<std::string>{"second:7", "other:7", "named:8"}));
    // Typed events are not listed, though RefreshMail has listeners at this point.
    EXPECT_EQ(hub->GetEventNames(), std::vector<std::string>{"ChatHandlerOnLogin"});
}

TEST_F(EventBusTest, ARemovalBeforeThePumpSparesTypedListenersOnlyAndAnEmptyTableIsSilent) {
    hub->RegisterEvent(Type::MailStatusChange, Record("typed"), &a);
    hub->RegisterEvent("ChatHandlerOnReLogin", Record("named"), &a);
    // Both events are fired while their listeners are registered, and the removals follow before
    // the pump. The order is the point of the test: the two kinds of event differ in whether a
    // queued firing still sees the removal.
    hub->FireEvent(Type::MailStatusChange);
    hub->FireEvent("ChatHandlerOnReLogin");
    hub->UnregisterEvent(Type::MailStatusChange, &a);
    hub->UnregisterEvent("ChatHandlerOnReLogin", &a);
    VynThreadMgr::FixedUpdate();
    // The typed listener is still heard after its removal, while the named one is dropped. Code
    // that unregisters from a typed event must therefore expect one more call from a firing
    // already queued.
    EXPECT_EQ(calls, std::vector<std::string>{"typed"});

    // The tables stay, empty: firings reach nobody and log nothing.
    logs().Clear();
    // Removing by key took the listeners but left the tables, so these events count as known.
    hub->FireEvent(Type::MailStatusChange);
    hub->FireEvent("ChatHandlerOnReLogin");
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(logs().Contains("not exist!"));

    // Dropping a table brings the line back.
    hub->UnregisterEvent(Type::MailStatusChange);
    // Without a key the whole table goes, and the event is unknown again, unlike after the removal
    // by key above.
    hub->UnregisterEvent("ChatHandlerOnReLogin");
    hub->FireEvent(Type::MailStatusChange);
    hub->FireEvent("ChatHandlerOnReLogin");
    EXPECT_EQ(logs().Count("not exist!"), 2);
    EXPECT_TRUE(hub->GetEventNames().empty());
}

TEST_F(EventBusTest, AThrowingListenerIsLoggedAndTheOthersOfThatFiringStillHear) {
    // A third key, because the throwing listener has to sit between two that record.
    int c = 0;
    hub->RegisterEvent(Type::OnApplicationEnterForeground, Record("before"), &a);
    // Registered second on purpose: "after" can be heard only if the delivery goes on past the
    // exception. The named event puts its throwing listener first for the same reason.
    hub->RegisterEvent(
        Type::OnApplicationEnterForeground, [](const V3SDKManager::EventArgs&) { throw std::runtime_error("boom"); },
        &b);
    hub->RegisterEvent(Type::OnApplicationEnterForeground, Record("after"), &c);
    hub->RegisterEvent(
        "named", [](const V3SDKManager::EventArgs&) { throw std::runtime_error("bang"); }, &a);
    hub->RegisterEvent("named", Record("named after"), &b);
    hub->FireEvent(Type::OnApplicationEnterForeground);
    hub->FireEvent("named");
    VynThreadMgr::FixedUpdate();
    // The exceptions also do not leave FixedUpdate, and the named event queued behind the typed
    // one is still delivered.
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "named after"}));
    EXPECT_TRUE(logs().Contains("FireEvent(OnApplicationEnterForeground) listener cause exception, e = boom"));
    EXPECT_TRUE(logs().Contains("FireEvent(named) listener cause exception, e = bang"));
}

TEST_F(EventBusTest, AListenerThatHasGoneIsNotCalledEvenByAFiringThatWaitedForThePump) {
    // Counts its calls in itself, so that a call after it has gone reads freed memory.
    struct Receiver {
        // Hands out a weak guard on the lifetime member, which ends with the receiver.
        Host::WeakGuard Lifeline() const { return lifetime.Guard(); }
        Host::Lifetime lifetime;
        int calls = 0;
    };
    struct Case {
        const char* name;
        // Registers `r` (and the plain key `a` as the witness that the delivery ran) and fires;
        // `gone` runs before the pump.
        std::function<void(Receiver* r, const std::function<void()>& gone)> run;
    };
    // Captures the bare pointer, so nothing in the callback itself protects against a receiver
    // that has gone; the protection has to come from the bus or from Bind.
    const auto count = [](Receiver* r) { return [r](const V3SDKManager::EventArgs&) { ++r->calls; }; };
    const Case cases[] = {
        {"a typed event fired before its listener went",
         [&](Receiver* r, const std::function<void()>& gone) {
             hub->RegisterEvent(Type::RefreshMail, count(r), r);
             hub->RegisterEvent(Type::RefreshMail, Record("witness"), &a);
             // The firing is queued while the receiver is alive. Calling gone afterwards means
             // that the check has to happen at delivery, not at the firing.
             hub->FireEvent(Type::RefreshMail);
             gone();
         }},
        {"a named event whose listener went without unregistering",
         [&](Receiver* r, const std::function<void()>& gone) {
             hub->RegisterEvent("ChatHandlerOnLogin", count(r), r);
             hub->RegisterEvent("ChatHandlerOnLogin", Record("witness"), &a);
             // Here the receiver goes first and its registration stays behind, so the firing meets
             // a table with a dead entry and must skip just that one.
             gone();
             hub->FireEvent("ChatHandlerOnLogin");
         }},
        {"a step bound to its receiver and queued for the pump",
         [&](Receiver* r, const std::function<void()>& gone) {
             // The same rule without the bus: Bind ties the step to the receiver, and the unbound
             // step after it must still run in the same pump.
             VynThreadMgr::RunInMainThread(Host::Bind(r, [r] { ++r->calls; }));
             VynThreadMgr::RunInMainThread([this] { calls.push_back("witness"); });
             gone();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Each case gets a receiver of its own, and gone destroys it by resetting this pointer at
        // the moment the case picks.
        auto receiver = std::make_unique<Receiver>();
        c.run(receiver.get(), [&] { receiver.reset(); });
        VynThreadMgr::FixedUpdate();
        // The witness shows that the pump did deliver; without it, a lost firing would look the
        // same as a correctly skipped listener.
        EXPECT_EQ(calls, std::vector<std::string>{"witness"});
        // Drops the tables so that entries holding the destroyed receiver do not reach the next
        // case. For a case that did not register the event this has no effect on the result.
        hub->UnregisterEvent(Type::RefreshMail);
        hub->UnregisterEvent("ChatHandlerOnLogin");
    }
}

TEST_F(EventBusTest, NotificationsReachTheirListenersAtOnceOncePerKey) {
    std::vector<std::string> got;
    // Builds a listener that records its name, the numeric value of the level and the text if
    // there is one. Level3 with "x" heard by "a" gives "a2x", as the levels count from zero.
    auto listener = [&](const std::string& name) {
        return [&got, name](V3SDKManager::V3NotificationType type, const Host::Any& obj) {
            const auto* text = Host::As<std::string>(obj);
            got.push_back(name + std::to_string(static_cast<int>(type)) + (text ? *text : ""));
        };
    };
    // Pushed before anyone listens, and not kept for later: the list below starts with the second
    // push.
    hub->PushNotification(V3SDKManager::V3NotificationType::Level1, Host::Any(std::string("x")));
    hub->RegistNotificationListener(&a, listener("a"));
    hub->RegistNotificationListener(&a, listener("again"));  // already there
    hub->RegistNotificationListener(&b, listener("b"));
    hub->PushNotification(V3SDKManager::V3NotificationType::Level3, Host::Any(std::string("x")));
    // No pump has run, so notifications are delivered inside the push. A second registration under
    // the same key is ignored here, whereas RegisterEvent replaces the first.
    EXPECT_EQ(got, (std::vector<std::string>{"a2x", "b2x"}));
    hub->RemoveNotification(&a);
    hub->PushNotification(V3SDKManager::V3NotificationType::Level2, {});
    hub->RemoveAllNotification();
    hub->PushNotification(V3SDKManager::V3NotificationType::Level4, {});
    // After the removal of the first key only "b" hears Level2, with no text because the object
    // was empty. Level4 reaches nobody.
    EXPECT_EQ(got, (std::vector<std::string>{"a2x", "b2x", "b1"}));
}

// The Android side's life-cycle class is there from the host's start: the load hook registers
// with it before the first scene.
class ForegroundTest : public EventBusTest {
protected:
    // A member, so it is built before SetUp runs and the Android platform is already in force when
    // the hub is first asked for.
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
};

TEST_F(ForegroundTest, AForegroundChangeIsLoggedAndHeardAtTheSecondPump) {
    // Nothing in this test registers the listener; it has to be there already, under the single
    // key checked next.
    EXPECT_TRUE(sdkvyn::Runtime::Native::ForegroundChangeTool::ActivityLifeCycleListener());
    EXPECT_EQ(Platform::Android::VynActivityLifecycle::Keys(), std::vector<std::string>{"ActivityLifecycleKey"});
    hub->RegisterEvent(Type::OnApplicationEnterForeground, Record("foreground"), &a);
    hub->RegisterEvent(Type::OnApplicationEnterBackground, Record("background"), &a);

    Platform::Android::VynActivityLifecycle::ChangeForeground(true);
    // The change is reported on the Android thread. Waiting for it to be idle makes the log line
    // and the queued step certain before the pump.
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(logs().Contains("进入--------前台"));
    // The first pump runs the step that fires the event, and firing queues the delivery for the
    // next one. A test pumping once would see no call.
    VynThreadMgr::FixedUpdate();
    EXPECT_TRUE(calls.empty());
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(calls, std::vector<std::string>{"foreground"});

    // The way back takes the same two pumps and reaches the other listener alone.
    Platform::Android::VynActivityLifecycle::ChangeForeground(false);
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(logs().Contains("进入--------后台"));
    VynThreadMgr::FixedUpdate();
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"foreground", "background"}));
}

}  // namespace
