/*
 * Checks how a panel fits itself to the screen's safe area, from the rectangle the host reports to
 * the anchors the panel ends up with. The tests that measure a panel first set resolution,
 * orientation and safe area on Screen, then let Refresh or a frame step bring the panel up to
 * date. Status bar height and device model are static members of UISafeArea, so the fixture sets
 * them before each test and resets them afterwards to keep one test's values out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Runtime/UI/UISafeArea.h"
#include "host/render/Screen.h"
#include "host/testing/LogCapture.h"
#include "host/testing/UiFixture.h"

namespace {

using Host::Rect;
using Host::Screen;
using Host::ScreenOrientation;
using Qor::UISafeArea;

// Writes down the calls it hears, into one list shared with the panel's other handlers.
class RecordingHandler : public Qor::UI::UISafeAreaEventHandler {
public:
    // Must be set before the safe area first changes, because both methods use it unchecked. The
    // vector belongs to the test and has to outlive the last change the handler hears.
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void BeforeApplySafeArea(const Rect& r) override { calls->push_back("before " + name + " " + Text(r)); }
    void AfterApplySafeArea(const Rect& r) override { calls->push_back("after " + name + " " + Text(r)); }
    // Keeps x and width only, cut to whole pixels: {80, 0, 2320, 1080} becomes "80,2320", so a
    // wrong y or height would not show in the list.
    static std::string Text(const Rect& r) {
        return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.width));
    }
};

class UISafeAreaTest : public Host::Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UISafeArea::StatusBarHeight = 0;
        UISafeArea::_deviceModel = "StandIn Phone";
    }
    void TearDown() override {
        UISafeArea::_deviceModel.clear();
        UISafeArea::StatusBarHeight = 0;
        UiFixture::TearDown();
    }

    UISafeArea* Panel() {
        // Each call makes a new object, so a row of the table test does not start with the
        // LastSafeArea of the row before.
        return MakeRect("Panel", canvas->transform(), {}, {100, 100})->gameObject()->AddComponent<UISafeArea>();
    }
};

TEST_F(UISafeAreaTest, CorrectedSafeAreasAndTheAnchorsTheyGive) {
    struct Row {
        const char* name;
        int width, height;
        ScreenOrientation orientation;
        Rect engine;
        int statusBar;
        const char* model;
        Rect expected;
        // The panel's anchors in pixels after mirroring: x from and to.
        float fromX, toX;
    };
    // clang-format off
    const Row rows[] = {
        // A landscape notch phone: the inset stays on its side, mirroring makes it symmetric.
        {"landscape left", 2400, 1080, ScreenOrientation::LandscapeLeft, {80, 0, 2240, 1080}, 0, "StandIn Phone",
         {80, 0, 2320, 1080}, 80, 2320},
        {"landscape right", 2400, 1080, ScreenOrientation::LandscapeRight, {80, 0, 2240, 1080}, 0, "StandIn Phone",
         {0, 0, 2320, 1080}, 80, 2320},
        // A model listed with a manual offset, on a full safe area.
        {"manual offset", 2400, 1080, ScreenOrientation::LandscapeLeft, {0, 0, 2400, 1080}, 0, "HUAWEI MRX-W29",
         {0, 0, 2360, 1080}, 40, 2360},
        // Uneven insets beyond the status bar are scaled by the raw width; without one (0) x stays.
        {"uneven insets, no raw width", 2400, 1080, ScreenOrientation::LandscapeLeft, {100, 0, 2240, 1080}, 63,
         "StandIn Phone", {100, 0, 2300, 1080}, 100, 2300},
        // Uneven insets within the status bar are kept as the host reports them.
        {"uneven insets within the status bar", 2400, 1080, ScreenOrientation::LandscapeLeft, {60, 0, 2240, 1080},
         63, "StandIn Phone", {60, 0, 2240, 1080}, 60, 2140},
        {"no inset", 2400, 1080, ScreenOrientation::LandscapeLeft, {0, 0, 2400, 1080}, 0, "StandIn Phone",
         {0, 0, 2400, 1080}, 0, 2400},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Screen::SetResolution(row.width, row.height);
        Screen::SetOrientation(row.orientation);
        Screen::SetSafeArea(row.engine);
        UISafeArea::_deviceModel = row.model;
        UISafeArea::StatusBarHeight = row.statusBar;
        // In the landscape left row the area starts at the inset of 80 and runs to the far edge,
        // 2400 - 80 = 2320 wide. Landscape right keeps the inset on the other side, from 0 to
        // 2320.
        const Rect sa = UISafeArea::GetSafeArea();
        EXPECT_EQ(sa, row.expected);

        UISafeArea* panel = Panel();
        // Set again after the panel is made, so Refresh works from the row's value even if adding
        // the component changed it.
        UISafeArea::StatusBarHeight = row.statusBar;
        panel->Refresh();
        EXPECT_EQ(panel->LastSafeArea, row.expected);
        // Anchors are fractions of the parent, so multiplying by the screen width gives pixels
        // again: 80 / 2400 comes out as 80. LastSafeArea holds the area before mirroring, so its
        // right edge can differ from toX.
        EXPECT_FLOAT_EQ(panel->Panel->anchorMin().x * row.width, row.fromX);
        EXPECT_FLOAT_EQ(panel->Panel->anchorMax().x * row.width, row.toX);
        EXPECT_FLOAT_EQ(panel->Panel->anchorMin().y, 0.0f);
        EXPECT_FLOAT_EQ(panel->Panel->anchorMax().y, 1.0f);
    }
}

TEST_F(UISafeAreaTest, AChangeCallsEveryBeforeHandlerThenAppliesThenEveryAfterHandler) {
    Screen::SetResolution(2400, 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    UISafeArea* panel = Panel();
    std::vector<std::string> calls;
    for (const char* name : {"a", "b"}) {
        auto* handler = panel->gameObject()->AddComponent<RecordingHandler>();
        handler->calls = &calls;
        handler->name = name;
        panel->m_SafeAreaEventHandlers.push_back(handler);
    }

    // Unchanged: nothing is told, also over frames.
    panel->Refresh();
    Step(2);
    EXPECT_TRUE(calls.empty());

    Screen::SetSafeArea(Rect{80, 0, 2240, 1080});
    // Refresh is not called here: the panel has to notice the new area by itself during the frame.
    Step(1);
    // The handlers hear the area as computed, before mirroring.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"before a 80,2320", "before b 80,2320", "after a 80,2320", "after b 80,2320"}));
    // The area told to the handlers ends at 80 + 2320 = 2400; mirroring then pulls the right edge
    // in by the left inset, to 2320.
    EXPECT_FLOAT_EQ(panel->Panel->anchorMax().x * 2400, 2320);
}

TEST_F(UISafeAreaTest, TheMarkerSitsAtTheRightInsetAndNoConformSpansTheScreen) {
    Screen::SetResolution(2400, 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetSafeArea(Rect{80, 0, 2240, 1080});
    auto* marker = MakeRect("Marker", canvas->transform(), {5, 5}, {10, 10});
    auto* horde = MakeRect("Horde", canvas->transform(), {}, {100, 100})
                      ->gameObject()
                      ->AddComponent<Qor::UISafeAreaChooseHorde>();
    horde->rectTest = marker;
    horde->ConformX = false;
    // An empty last area makes Refresh see a change and lay the panel out again; switching
    // ConformX does not alter the area itself.
    horde->LastSafeArea = {};
    horde->Refresh();
    EXPECT_FLOAT_EQ(horde->Panel->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(horde->Panel->anchorMax().x, 1.0f);
    EXPECT_EQ(marker->anchoredPosition(), Host::Vector2(0, 0));

    horde->ConformX = true;
    horde->LastSafeArea = {};
    horde->Refresh();
    // The right inset is 2400 - (80 + 2240) = 80.
    EXPECT_FLOAT_EQ(marker->anchoredPosition().x, 80.0f);
}

TEST_F(UISafeAreaTest, AnObjectWithoutRectangleIsDestroyed) {
    Host::Testing::LogCapture log;
    // The Ref can still be asked about the object once it is destroyed, where a plain pointer
    // would dangle.
    Host::Ref<Host::GameObject> plain(Create("Plain"));
    plain->AddComponent<UISafeArea>();
    Step(1);
    EXPECT_TRUE(plain.WasDestroyed());
    EXPECT_EQ(log.Count("Cannot apply safe area - no RectTransform found on Plain", Host::LogType::Error), 1);
}

}  // namespace
