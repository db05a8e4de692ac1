/*
 * Drives simulated mouse input into UI listeners and checks which events come out, in which order
 * and when. It covers long presses, clicks and click-through, swipes, double clicks, widget
 * changes made without notifying listeners, and images that let touches pass. Handlers append to a
 * shared list or bump counters, and frames of a fixed length advance the clock. Expected times are
 * therefore counted in frames, and an extra step is often needed before the absence of an event
 * means anything.
 */
#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/PointerTriggers.h"
#include "host/loop/Time.h"
#include "host/testing/LogCapture.h"
#include "host/testing/SteppedFixture.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Button.h"
#include "host/ui/Dropdown.h"
#include "host/ui/InputField.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"

namespace {

using namespace Host;
using Qor::EventTriggerListener;
using Qor::EventTriggerType;
using Lines = std::vector<std::string>;
// 1/32 s is exact in binary, so adding up frames brings in no rounding error.
constexpr float kFrame = 0.03125f;

// Fixture that advances time by kFrame for a step. It turns on the framework's log, which the
// warnings checked here depend on, and turns it off again before the base cleans up.
class PointerListenerTest : public Testing::Stepped<Testing::UiFixture, kFrame> {
protected:
    void SetUp() override {
        Stepped::SetUp();
        Qor::D::SetEnable(true);
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        Stepped::TearDown();
    }
    // A full-screen listener whose events append "<kind>@<frame>" to `heard`.
    EventTriggerListener* Listener(const std::string& name = "Item") {
        Image* img = MakeImage(name, canvas->transform(), {}, {1000, 500});
        return img->gameObject()->AddComponent<EventTriggerListener>();
    }
    // Stores the given text as it is, so the order of entries is the order in which the handlers
    // ran. The handler holds a pointer to the fixture and must not outlive it.
    void Hear(EventTriggerListener* l, EventTriggerType type, const std::string& what) {
        l->AddListener(type, [this, what](GameObject*, PointerEventData&) { heard.push_back(what); });
    }
    void Hold(float seconds) {
        InputInjector::PressMouseAt({500, 250});
        Step();
        // Read after the step that handled the press, so delays are measured from the frame in
        // which the listener saw it.
        pressedAt = Time::time();
        // For 0.5 s this takes 15 steps, and the step after the release is the 16th, 0.5 s after
        // the press. For 1.2 s it takes 38, and the release lands at about 1.22 s.
        for (float t = kFrame; t < seconds; t += kFrame) Step();
        InputInjector::ReleaseMouseButton();
        Step();
    }
    Lines heard;
    float pressedAt = 0;
};

TEST_F(PointerListenerTest, LongPressStagesFollowTheHoldAndSwallowTheClick) {
    EventTriggerListener* l = Listener();
    std::vector<float> progress;
    float beganAt = -1, endedAt = -1;
    l->onLongPressBegin().Add([&](GameObject*, PointerEventData&) { beganAt = Time::time(); });
    l->onLongPressInProgress().Add([&](GameObject*, PointerEventData&) { progress.push_back(l->LongPressProgress); });
    l->onLongPressEnd().Add([&](GameObject*, PointerEventData&) { endedAt = Time::time(); });
    Hear(l, EventTriggerType::LongPressInterrupt, "interrupt");
    Hear(l, EventTriggerType::Click, "click");
    Hear(l, EventTriggerType::Up, "up");

    // Long enough to pass the beginning at 0.3 s but too short for the end at 1 s, so the press
    // has to finish as interrupted.
    Hold(0.5f);
    EXPECT_NEAR(beganAt - pressedAt, 0.3f, kFrame);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0.0f);
    EXPECT_LT(progress.back(), 1.0f);
    // Gives a late click one more frame to arrive before the list is checked for its absence.
    Step();
    EXPECT_EQ(heard, (Lines{"up", "interrupt"})) << "no click";
    // Still the initial -1: the end event has not fired.
    EXPECT_LT(endedAt, 0.0f);

    heard.clear();
    Hold(1.2f);
    EXPECT_GT(endedAt - pressedAt, 1.0f);
    // The end may come up to two frames late, at 1.0625 s at the latest.
    EXPECT_LE(endedAt - pressedAt, 1.0f + 2 * kFrame);
    EXPECT_EQ(l->LongPressProgress, 1.0f);
    Step();
    EXPECT_EQ(heard, (Lines{"up"})) << "no interrupt after the end, no click";
}

TEST_F(PointerListenerTest, WithoutLongPressEventsALongHoldStillClicks) {
    EventTriggerListener* l = Listener();
    Hear(l, EventTriggerType::Click, "click");
    Hold(1.2f);
    // With just a click handler attached, the long-press tracking does not start at all, and so it
    // cannot swallow the click.
    EXPECT_EQ(l->longPressState(), EventTriggerListener::LongPressEventState::Invalid);
    EXPECT_EQ(heard, (Lines{"click"}));
}

TEST_F(PointerListenerTest, ClicksComeAtTheEndOfTheFrameAndMayPassThrough) {
    // Made before the listener's image, so it lies underneath and gets the click only if the
    // listener passes it on.
    GameObject* below = MakeImage("Below", canvas->transform(), {}, {1000, 500})->gameObject();
    Record(below);
    EventTriggerListener* l = Listener();
    Hear(l, EventTriggerType::Up, "up");
    Hear(l, EventTriggerType::Click, "click");
    Step();
    // Drops what was recorded while the images were being set up, so that the list holds just the
    // effects of the click.
    events.clear();
    Click({500, 250});
    EXPECT_EQ(heard, (Lines{"up", "click"}));
    EXPECT_EQ(events, Lines{});

    l->clickThrough = true;
    Click({500, 250});
    EXPECT_EQ(events, (Lines{"Below:Click"}));

    // Not interactable: nothing through TriggerEvent.
    heard.clear();
    auto* button = l->gameObject()->AddComponent<Button>();
    button->SetInteractable(false);
    auto* fresh = l->gameObject()->AddComponent<EventTriggerListener>();
    Hear(fresh, EventTriggerType::Down, "down");
    Hear(fresh, EventTriggerType::Click, "click2");
    // The first listener is still on the object and may add its own entries, so the checks count
    // the new names instead of comparing the whole list.
    Click({500, 250});
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "down"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "click2"), 0);
}

TEST_F(PointerListenerTest, ListenersOfUnsupportedKindsLogAndEmptyHandlesRemoveAll) {
    Testing::LogCapture log;
    EventTriggerListener* l = Listener();
    // The handle 0 means that nothing was added.
    EXPECT_EQ(l->AddListener(EventTriggerType::Select, [](GameObject*, PointerEventData&) {}), 0u);
    EXPECT_TRUE(log.Contains("Event trigger type Select not support", LogType::Error));
    // With false as second argument the lookup does not create a missing event, so null shows that
    // none exists yet.
    EXPECT_EQ(l->GetUIEventByType(EventTriggerType::Up, false), nullptr);
    Hear(l, EventTriggerType::Up, "a");
    Hear(l, EventTriggerType::Up, "b");
    // Without a handle this removes both handlers at once.
    l->RemoveListener(EventTriggerType::Up);
    EXPECT_TRUE(l->onUp().Empty());
    l->RemoveListener(EventTriggerType::Drag);  // no event yet: nothing
    EXPECT_EQ(l->GetUIEventByType(EventTriggerType::Drag, false), nullptr);

    auto* plain = Create("Plain")->AddComponent<Qor::EventTriggerListenerWithoutDrag>();
    plain->AddListener(EventTriggerType::Drag, [](GameObject*, PointerEventData&) {});
    plain->AddListener(EventTriggerType::Up, nullptr);
    EXPECT_TRUE(log.Contains("GameObject 'Plain' 添加事件 'Drag' 监听失败: 该事件类型不存在", LogType::Warning));
    EXPECT_TRUE(log.Contains("GameObject 'Plain' 添加事件 'Up' 监听失败: 事件响应为空", LogType::Warning));
    // Clears the two warnings above, so the count below covers just the removal that follows.
    log.Clear();
    Qor::D::SetEnable(false);
    plain->RemoveListener(EventTriggerType::Drag);
    EXPECT_EQ(log.Count("GameObject"), 0) << "no warning without the framework's log";
}

TEST_F(PointerListenerTest, SwipesReportTheirDirectionHorizontalFirst) {
    EventTriggerListener* l = Listener();
    auto* slide = l->gameObject()->AddComponent<Qor::SlideEventTrigger>();
    std::vector<Qor::SlideDirection> got;
    slide->OnSlide = [&](Qor::SlideDirection d) { got.push_back(d); };
    Step();
    struct Case {
        Vector2 from, to;
    };
    const Case cases[] = {
        // Measured from where the drag starts: 30 % of the width leftwards, then 10 % across and
        // 30 % up.
        {{700, 250}, {366.67f, 250}},
        {{500, 100}, {611.12f, 266.67f}},
        {{500, 250}, {520, 260}},  // too short
    };
    // The first tenth of the path is used up in starting the drag. For 700 to 366.67 the drag
    // starts at 666.67 and covers 300 of 1000, which is 30 %. The second case covers 100 of 1000
    // across and 150 of 500 up, so the vertical direction is reported. The third covers 18 and 9
    // and reports nothing.
    for (const Case& c : cases) {
        InputInjector::PressMouseAt(c.from);
        Step();
        MoveMouse(c.from + (c.to - c.from) * 0.1f);  // past the drag threshold: the drag starts here
        MoveMouse(c.to);
        InputInjector::ReleaseMouseButton();
        Step();
    }
    EXPECT_EQ(got, (std::vector<Qor::SlideDirection>{Qor::SlideDirection::RightToLeft, Qor::SlideDirection::BottomToTop}));
}

TEST_F(PointerListenerTest, DoubleClicksAreToldFromSingleOnes) {
    GameObject* g = MakeImage("Item", canvas->transform(), {}, {1000, 500})->gameObject();
    auto* dbl = g->AddComponent<UI::DoubleClickEventTrigger>();
    int singles = 0, doubles = 0;
    dbl->onClick().Add([&] { ++singles; });
    dbl->onDoubleClick().Add([&] { ++doubles; });
    Click({500, 250});
    Click({500, 250});  // about 0.06 s later
    // Twelve frames are 0.375 s, well past the 0.2 s wait, so a single click that was merely
    // delayed would have been counted by now.
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);
    Click({500, 250});
    // Five frames are about 0.16 s, still inside the wait for a second click. The four after the
    // check bring it to about 0.28 s, when the single click must have been reported.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(singles, 0) << "not before 0.2 s";
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(singles, 1);
}

TEST_F(PointerListenerTest, SyncedSetsChangeWidgetsUnheardAndTouchIgnoreLetsTouchesThrough) {
    int heardCount = 0;
    auto* slider = Create("S")->AddComponent<Slider>();
    auto* toggle = Create("T")->AddComponent<Toggle>();
    auto* field = Create("F")->AddComponent<InputField>();
    auto* dropdown = Create("D")->AddComponent<Dropdown>();
    // The second option has to exist before index 1 is selected below.
    dropdown->SetOptions({"a", "b"});
    slider->onValueChanged().Add([&](float) { ++heardCount; });
    toggle->onValueChanged().Add([&](bool) { ++heardCount; });
    field->onValueChanged().Add([&](std::string) { ++heardCount; });
    dropdown->onValueChanged().Add([&](int) { ++heardCount; });
    Qor::UIEventSyncExtensions::Set(*slider, 0.5f);
    Qor::UIEventSyncExtensions::Set(*toggle, true);
    Qor::UIEventSyncExtensions::Set(*field, "x");
    Qor::UIEventSyncExtensions::Set(*dropdown, 1);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(field->text(), "x");
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(heardCount, 0);
    // A plain change must be heard again, which shows that the silent set left the handler in
    // place.
    toggle->SetIsOn(false);
    EXPECT_EQ(heardCount, 1) << "the widget's own event is back";

    GameObject* below = MakeImage("Below", canvas->transform(), {}, {1000, 500})->gameObject();
    // Made last, so it lies on top and would take the click itself without TouchIgnore.
    GameObject* cover = MakeImage("Cover", canvas->transform(), {}, {1000, 500})->gameObject();
    Record(below);
    Record(cover);
    cover->AddComponent<TouchIgnore>();
    Step();
    events.clear();
    Click({500, 250});
    EXPECT_EQ(std::count(events.begin(), events.end(), "Below:Click"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Cover:Click"), 0);
}

}  // namespace
