/*
 * Runs pointer gestures through an EventTriggerListener whose filter either passes them on to a
 * scroll rect, a carousel and a loop list, or leaves them to the listener's own callbacks. SetUp
 * wires these parts together, and the callbacks append a tag to one shared list, so a test
 * compares both who was told and in which order. Click tests depend on the time and the drags
 * since the last press, so a gesture has to begin with OnPointerDown. The slider test adds a
 * further target, which is chosen by where the drag begins.
 */
#include <gtest/gtest.h>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/QorLoopListView.h"
#include "core/Runtime/UI/QorSlider.h"
#include "core/Runtime/UI/ScrollRectFilter.h"
#include "core/Runtime/UI/ScrollViewPro.h"
#include "host/testing/UiFixture.h"
#include "host/ui/ScrollRect.h"

namespace {

using namespace Host;
using Qor::EventTriggerListener;
using Qor::EventTriggerType;
using Qor::ScrollRectFilter;

// Points at the running fixture's heard list, because RecordingScrollRect is created by
// AddComponent and has no reference to the fixture. Its overrides dereference this unchecked, so
// it must be set before a drag reaches them.
std::vector<std::string>* g_heard = nullptr;

// Records the tag before calling the base method, so the log shows the order in which calls arrive
// even if the base class triggers further events.
class RecordingScrollRect : public ScrollRect {
public:
    void OnBeginDrag(PointerEventData& e) override {
        g_heard->push_back("scroll:begin");
        ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        g_heard->push_back("scroll:drag");
        ScrollRect::OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        g_heard->push_back("scroll:end");
        ScrollRect::OnEndDrag(e);
    }
};

class ScrollRectFilterTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_heard = &heard;
        RectTransform* view = MakeRect("View", canvas->transform(), {}, {400, 400});
        filter = view->gameObject()->AddComponent<ScrollRectFilter>();
        filter->m_bVertical = true;
        auto* scroll = view->gameObject()->AddComponent<RecordingScrollRect>();
        scroll->SetContent(MakeRect("Content", view, {}, {400, 800}));
        filter->m_kScrollRect = scroll;

        RectTransform* window = MakeRect("Carousel", canvas->transform(), {}, {200, 300});
        carousel = window->gameObject()->AddComponent<ScrollViewPro>();
        carousel->listDirection = ScrollViewPro::Direction::verticallyTop;
        carousel->onStartMove.Add([this] { heard.push_back("carousel:begin"); });
        filter->m_kScrollViewPro = carousel;

        list = MakeRect("List", canvas->transform(), {}, {100, 100})
                   ->gameObject()
                   ->AddComponent<Qor::UI::QorLoopListView>();
        list->mOnBeginDragAction = [this] { heard.push_back("list:begin"); };
        list->mOnDragingAction = [this] { heard.push_back("list:drag"); };
        list->mOnEndDragAction = [this] { heard.push_back("list:end"); };
        filter->mLoopListView = list;

        item = MakeRect("Item", view, {}, {100, 40})->gameObject()->AddComponent<EventTriggerListener>();
        item->SRFilter = filter;
        // The callback keeps its own std::string in n, since it runs long after the loop variables
        // are gone.
        for (auto [type, name] :
             {std::pair{EventTriggerType::BeginDrag, "listener:begin"},
              std::pair{EventTriggerType::Drag, "listener:drag"}, std::pair{EventTriggerType::EndDrag, "listener:end"},
              std::pair{EventTriggerType::Click, "listener:click"}})
            item->AddListener(type,
                              [this, n = std::string(name)](GameObject*, PointerEventData&) { heard.push_back(n); });
        Step();
    }
    void TearDown() override {
        g_heard = nullptr;
        UiFixture::TearDown();
    }
    // A press at `from` and a drag through `to`, handed to the listener as the event system would.
    void Drag(Vector2 from, Vector2 to) {
        PointerEventData e;
        e.pressPosition = from;
        e.position = to;
        e.delta = to - from;
        item->OnPointerDown(e);
        item->OnBeginDrag(e);
        item->OnDrag(e);
        item->OnEndDrag(e);
    }

    std::vector<std::string> heard;
    ScrollRectFilter* filter = nullptr;
    ScrollViewPro* carousel = nullptr;
    Qor::UI::QorLoopListView* list = nullptr;
    EventTriggerListener* item = nullptr;
};

TEST_F(ScrollRectFilterTest, DragsAlongTheAxisGoToTheContainersAndOthersStayTheListeners) {
    // The drag covers 5 units across and 50 up, so it runs along the vertical filter's axis. The
    // carousel appears once in the expected list because SetUp hooks its start event and no later
    // one.
    Drag({500, 250}, {505, 300});
    EXPECT_EQ(heard, (std::vector<std::string>{"scroll:begin", "carousel:begin", "list:begin", "scroll:drag",
                                               "list:drag", "scroll:end", "list:end"}));
    heard.clear();
    Drag({500, 250}, {530, 280});  // equal components stay the listener's
    EXPECT_EQ(heard, (std::vector<std::string>{"listener:begin", "listener:drag", "listener:end"}));

    // Crosswise for a horizontal filter.
    filter->m_bVertical = false;
    heard.clear();
    // The same movement of 5 by 50 is now across the filter's axis, so the three containers hear
    // nothing.
    Drag({500, 250}, {505, 300});
    EXPECT_EQ(heard, (std::vector<std::string>{"listener:begin", "listener:drag", "listener:end"}));
}

TEST_F(ScrollRectFilterTest, LateClicksAndClicksAfterADragAreDropped) {
    PointerEventData e;
    struct Case {
        float wait;
        bool dragged;
        bool clicks;
    };
    // A click 0.5 s after the press counts and one after 1.2 s is too late. The third case waits
    // just 0.1 s, so it is the drag that drops the click and not the time.
    for (const Case& c : {Case{0.5f, false, true}, Case{1.2f, false, false}, Case{0.1f, true, false}}) {
        heard.clear();
        item->OnPointerDown(e);
        if (c.dragged) {
            e.pressPosition = {500, 250};
            e.position = {520, 250};
            item->OnBeginDrag(e);
            item->OnEndDrag(e);
        }
        StepSeconds(c.wait);
        item->OnPointerClick(e);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "listener:click"), c.clicks ? 1 : 0) << c.wait;
    }
}

TEST_F(ScrollRectFilterTest, ASliderTakesOnlyDragsThatStartInsideIt) {
    auto* slider =
        MakeRect("Slider", canvas->transform(), {}, {200, 40})->gameObject()->AddComponent<Qor::UI::QorSlider>();
    filter->m_Slider = slider;
    int slid = 0;
    slider->onDrag().Add([&] { ++slid; });
    // The slider covers x 400-600 and y 230-270 of the screen; its left and bottom edges are inside.
    struct Case {
        Vector2 start;
        bool slides;
    };
    // The canvas centre is at 500, 250, so half the slider's size of 200 x 40 gives the edges. The
    // range is half open: x 400 and y 230 are in, x 600 and y 270 are out.
    for (const Case& c : {Case{{400, 230}, true}, Case{{500, 250}, true}, Case{{600, 250}, false},
                          Case{{500, 270}, false}, Case{{500, 100}, false}}) {
        slid = 0;
        PointerEventData e;
        // The press lies 30 units below the start, which separates the two positions. For the
        // start 500, 250 the press is at y 220, outside, and the slider still takes the drag; for
        // 500, 270 it is at y 240, inside, and the slider does not.
        e.pressPosition = c.start - Vector2{0, 30};
        e.position = c.start;
        item->OnPointerDown(e);
        item->OnBeginDrag(e);
        // In all five cases the pointer is over the slider now, so the cases expecting 0 show that
        // the target was settled in OnBeginDrag and is not looked up again.
        e.position = {500, 250};  // passing over the slider
        item->OnDrag(e);
        item->OnEndDrag(e);
        EXPECT_EQ(slid, c.slides ? 1 : 0) << c.start.x << ", " << c.start.y;
    }
}

}  // namespace
