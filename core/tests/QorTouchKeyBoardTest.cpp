#include <gtest/gtest.h>

#include "core/Runtime/UI/QorTouchKeyBoard.h"
#include "host/device/PlatformKind.h"
#include "host/render/Screen.h"
#include "host/testing/LogCapture.h"
#include "host/testing/UiFixture.h"
#include "host/ui/InputField.h"
#include "host/ui/TouchScreenKeyboard.h"
#include "platform/android/Bridge.h"
#include "platform/android/PlayerView.h"
#include "platform/android/StandInScope.h"

namespace {

using Host::Vector2;
using Platform::Android::PlayerView;
using Platform::Android::PlayerViewSettings;
using Qor::UI::QorTouchKeyBoard;

class TouchKeyBoardTest : public Host::Testing::UiFixture {
protected:
    // A member, so the platform is already Android when SetUp runs and stays so until the fixture
    // is destroyed.
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};

    void SetUp() override {
        UiFixture::SetUp();
        Host::Screen::SetResolution(1080, 2000);
        Host::TouchScreenKeyboard::SetSupported(true);
        // 800 of the 2000 rows are covered, which gives the ratio 0.4 used below.
        VisibleHeight(1200);
    }

    static void VisibleHeight(int height) {
        PlayerView::Configure([height](PlayerViewSettings& s) { s.visibleHeight = height; });
    }

    // Fills panel and field anew on each call, so a test that calls it twice works on the latest
    // pair. With the resize flag the lower edge moves; without it the whole panel does.
    QorTouchKeyBoard* Make(bool changeRectSize, Vector2 offsetMin = {0, 0}) {
        panel = MakeRect("Panel", canvas->transform(), {0, 50}, {600, 400});
        if (changeRectSize) panel->SetOffsetMin(offsetMin);
        auto* g = MakeRect("Field", panel, {}, {400, 100})->gameObject();
        field = g->AddComponent<Host::InputField>();
        auto* keyboard = g->AddComponent<QorTouchKeyBoard>();
        keyboard->m_MovePanel = panel->gameObject();
        keyboard->m_ChangRectSize = changeRectSize;
        // One frame lets the new components start before a test activates the field.
        Step(1);
        return keyboard;
    }

    Host::RectTransform* panel = nullptr;
    Host::InputField* field = nullptr;
};

TEST_F(TouchKeyBoardTest, TheKeyboardMovesThePanelUpAndItComesBackAfterTheClose) {
    auto* keyboard = Make(false);
    const Vector2 start = panel->anchoredPosition();
    field->ActivateInputField();
    Step(1);
    EXPECT_FLOAT_EQ(keyboard->CurrentKeyboardHeightRatio(), 0.4f);
    EXPECT_EQ(panel->anchoredPosition(), start + Vector2(0, 800));
    // Measured once per opening: a changed frame while open moves nothing.
    VisibleHeight(1000);
    Step(1);
    EXPECT_EQ(panel->anchoredPosition(), start + Vector2(0, 800));

    field->DeactivateInputField();
    Step(1);
    EXPECT_EQ(panel->anchoredPosition(), start);
    EXPECT_FLOAT_EQ(keyboard->CurrentKeyboardHeightRatio(), -1);

    // The next opening is measured anew.
    field->ActivateInputField();
    Step(1);
    // The visible height is still 1000, so half of the 2000 is covered and the panel rises by 1000
    // instead of 800.
    EXPECT_EQ(panel->anchoredPosition(), start + Vector2(0, 1000));
}

TEST_F(TouchKeyBoardTest, TheLowerEdgeRisesByTheRatioOfItsOwnOffset) {
    struct Row {
        const char* name;
        Vector2 offsetMin;
        Vector2 raised;
    };
    // The raised edge is the ratio times the old offset: 0.4 x -250 = -100, while the horizontal
    // offset stays at -300.
    const Row rows[] = {
        {"offset below", {-300, -250}, {-300, -100}},
        // r x 0 is 0: nothing moves.
        {"zero lower offset", {-300, 0}, {-300, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Make(true, row.offsetMin);
        const Vector2 position = panel->anchoredPosition();
        field->ActivateInputField();
        Step(1);
        EXPECT_EQ(panel->offsetMin(), row.raised);
        if (row.offsetMin.y == 0) {
            // The anchored position follows from both edges, so this would also show a shift of
            // the upper one.
            EXPECT_EQ(panel->anchoredPosition(), position);
        }
        field->DeactivateInputField();
        Step(1);
        EXPECT_EQ(panel->offsetMin(), row.offsetMin);
    }
}

TEST_F(TouchKeyBoardTest, AFrameThatDoesNotShowTheKeyboardYetIsMeasuredAgain) {
    auto* keyboard = Make(false);
    const Vector2 start = panel->anchoredPosition();
    // Nothing is covered, so the measured ratio is 0. That counts as not shown yet: the stored
    // ratio stays -1 and the next frame measures again.
    VisibleHeight(2000);
    field->ActivateInputField();
    Step(2);
    EXPECT_FLOAT_EQ(keyboard->CurrentKeyboardHeightRatio(), -1);
    EXPECT_EQ(panel->anchoredPosition(), start);
    VisibleHeight(1500);
    Step(1);
    // 500 of 2000 rows are covered, which is 0.25 and lifts the panel by 500.
    EXPECT_FLOAT_EQ(keyboard->CurrentKeyboardHeightRatio(), 0.25f);
    EXPECT_EQ(panel->anchoredPosition(), start + Vector2(0, 500));
}

TEST_F(TouchKeyBoardTest, AFailingMeasurementIsLoggedByTheHostAndMovesNothing) {
    Host::Testing::LogCapture log;
    Make(false);
    const Vector2 start = panel->anchoredPosition();
    // Makes the call that reads the visible frame fail, so the error arises inside the component's
    // own update.
    Platform::Android::Bridge::Throw("com.engrel.player.EngrelPlayerView", "getWindowVisibleDisplayFrame",
                                     "java.lang.IllegalStateException", "detached");
    field->ActivateInputField();
    Step(1);
    EXPECT_EQ(panel->anchoredPosition(), start);
    EXPECT_TRUE(log.Contains("detached", Host::LogType::Exception));
}

TEST_F(TouchKeyBoardTest, TheEditorAssumesFourTenthsAndOtherDesktopsNoKeyboard) {
    auto* keyboard = Make(false);
    const struct {
        Host::PlatformKind kind;
        float ratio;
    } rows[] = {{Host::PlatformKind::Editor, 0.4f}, {Host::PlatformKind::LinuxDesktop, 0.0f}};
    for (const auto& row : rows) {
        // Nested in the fixture's Android scope and ended with each pass, so the rows don't affect
        // one another.
        Platform::Android::StandInScope scope(row.kind);
        EXPECT_FLOAT_EQ(keyboard->GetKeyboardHeightRatio(), row.ratio);
    }
}

}  // namespace
