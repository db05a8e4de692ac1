#include <gtest/gtest.h>

#include <vector>

#include "core/Runtime/UI/ChatViewAdaptMobileKeyBoard.h"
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

using Host::LogType;
using Platform::Android::PlayerView;
using Platform::Android::PlayerViewSettings;
using Qor::UI::ChatViewAdaptMobileKeyBoard;

class KeyboardTest : public Host::Testing::UiFixture {
protected:
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
    Host::Testing::LogCapture log_;

    void SetUp() override {
        UiFixture::SetUp();
        Host::Screen::SetResolution(1080, 2000);
    }

    ChatViewAdaptMobileKeyBoard* Make(std::vector<float>* heard) {
        auto* g = MakeRect("Chat", canvas->transform(), {}, {400, 100})->gameObject();
        field = g->AddComponent<Host::InputField>();
        auto* adapt = g->AddComponent<ChatViewAdaptMobileKeyBoard>();
        adapt->inputField = field;
        adapt->SetOnKeyboardHeightChanged([heard](float h) { heard->push_back(h); });
        Step(1);
        return adapt;
    }

    Host::InputField* field = nullptr;
};

TEST_F(KeyboardTest, TheHeightIsTheHiddenFramePlusTheEntryPanel) {
    PlayerView::Configure([](PlayerViewSettings& s) {
        s.visibleHeight = 1200;
        s.decorHeight = 90;
    });
    std::vector<float> heard;
    auto* adapt = Make(&heard);
    EXPECT_EQ(adapt->GetKeyboardHeightAndroid(false), 800);
    EXPECT_EQ(adapt->GetKeyboardHeightAndroid(true), 890);
    EXPECT_FLOAT_EQ(adapt->GetKeyboardHeight(), 890);
}

TEST_F(KeyboardTest, UnfocusedResetsSilentlyAndTheFirstFocusedReadingIsReported) {
    PlayerView::Configure([](PlayerViewSettings& s) { s.visibleHeight = 1200; });
    std::vector<float> heard;
    Make(&heard);
    Step(2);
    EXPECT_TRUE(heard.empty());

    field->ActivateInputField();
    Step(2);
    EXPECT_EQ(heard, (std::vector<float>{800}));

    field->DeactivateInputField();
    Step(1);
    EXPECT_EQ(heard.size(), 1u);
    // The same height again after a focus change is reported anew.
    field->ActivateInputField();
    Step(1);
    EXPECT_EQ(heard, (std::vector<float>{800, 800}));
}

TEST_F(KeyboardTest, EachMissingStepLogsItsLine) {
    struct Row {
        const char* name;
        void (*edit)(PlayerViewSettings&);
        int height;
        const char* line;
    };
    const Row rows[] = {
        {"no view", [](PlayerViewSettings& s) { s.viewPresent = false; }, 0, "Engrel player view not found"},
        {"no player", [](PlayerViewSettings& s) { s.playerPresent = false; }, 0, "Engrel player view not found"},
        {"no soft input dialog", [](PlayerViewSettings& s) { s.softInputDialog = false; }, 800,
         "Soft input dialog not found"},
        {"no window", [](PlayerViewSettings& s) { s.window = false; }, 800, "Window not found"},
        {"no decor view", [](PlayerViewSettings& s) { s.decorView = false; }, 800, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerView::Configure([&](PlayerViewSettings& s) {
            s = {};
            s.visibleHeight = 1200;
            s.decorHeight = 90;
            row.edit(s);
        });
        std::vector<float> heard;
        auto* adapt = Make(&heard);
        const int errorsBefore = static_cast<int>(log_.Messages(LogType::Error).size());
        EXPECT_EQ(adapt->GetKeyboardHeightAndroid(true), row.height);
        const auto errors = log_.Messages(LogType::Error);
        if (row.line) {
            ASSERT_EQ(static_cast<int>(errors.size()), errorsBefore + 1);
            EXPECT_EQ(errors.back(), row.line);
        } else {
            EXPECT_EQ(static_cast<int>(errors.size()), errorsBefore);
        }
    }
}

TEST_F(KeyboardTest, AFailingCallLogsAndGivesZero) {
    std::vector<float> heard;
    auto* adapt = Make(&heard);
    Platform::Android::Bridge::Throw("com.engrel.player.EngrelPlayerView", "getWindowVisibleDisplayFrame",
                                     "java.lang.IllegalStateException", "detached");
    EXPECT_EQ(adapt->GetKeyboardHeightAndroid(true), 0);
    EXPECT_EQ(log_.Count("Failed to get keyboard height, error: java.lang.IllegalStateException: detached\r\n",
                         LogType::Error),
              1);
}

TEST_F(KeyboardTest, TheKeyboardAreaGivesARoundedHeightBelowTheScreens) {
    const struct {
        float area;
        float height;
    } rows[] = {{0, 0}, {812.5f, 812}, {813.5f, 814}, {1999.4f, 1999}, {2000, 0}, {2400, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.area);
        Host::TouchScreenKeyboard::SetArea(Host::Rect(0, 0, 1080, row.area));
        EXPECT_FLOAT_EQ(ChatViewAdaptMobileKeyBoard::GetKeyboardHeightIOS(), row.height);
    }
}

class KeyboardOffAndroidTest : public Host::Testing::UiFixture {
protected:
    Platform::Android::StandInScope scope_{Host::PlatformKind::LinuxDesktop};
};

TEST_F(KeyboardOffAndroidTest, NoViewGivesZero) {
    Host::Testing::LogCapture log;
    auto* adapt = Create("Chat")->AddComponent<ChatViewAdaptMobileKeyBoard>();
    Step(1);
    EXPECT_EQ(adapt->GetKeyboardHeightAndroid(true), 0);
    EXPECT_EQ(log.Count("Engrel player view not found", LogType::Error), 1);
}

}  // namespace
