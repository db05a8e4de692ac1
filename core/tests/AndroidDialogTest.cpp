#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/Runtime/UI/AndroidDialog.h"
#include "host/device/PlatformKind.h"
#include "host/testing/HostFixture.h"
#include "platform/android/AndroidDialogs.h"
#include "platform/android/AndroidException.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"

namespace {

using Platform::Android::AndroidDialogs;
using Platform::Android::AndroidException;
using Platform::Android::AndroidThread;
using Platform::Android::DialogButton;
using UI::AndroidDialog;

class AndroidDialogTest : public Host::Testing::HostFixture {
protected:
    // As a fixture member, the scope covers the whole of each test that uses this fixture.
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};

    // Atomic so that an action may run on another thread than the test's.
    std::atomic<int> confirms_{0};
    std::atomic<int> cancels_{0};

    // The action captures the fixture by pointer, so it must not run after the test has ended.
    std::function<void()> CountConfirm() {
        return [this] { ++confirms_; };
    }
    std::function<void()> CountCancel() {
        return [this] { ++cancels_; };
    }
};

TEST_F(AndroidDialogTest, ShowMakesTheBuilderCallsInOrderAndIsNotCancellable) {
    AndroidDialog::ShowDialog("Update", "Get <b>v2</b>", "OK", "Later", CountConfirm(), CountCancel(), false);

    auto shown = AndroidDialogs::Shown();
    // A fatal assertion, because the next line indexes the first entry.
    ASSERT_EQ(shown.size(), 1u);
    const auto& dialog = shown[0];
    // Comparing the whole list pins the order and also rules out extra calls.
    EXPECT_EQ(dialog.calls,
              (std::vector<std::string>{"setTitle Update", "setMessage Get <b>v2</b>", "setPositiveButton OK",
                                        "setNegativeButton Later", "setCancelable false", "show"}));
    // Plain text: the tags are part of the message, no links.
    EXPECT_FALSE(dialog.htmlMessage);
    EXPECT_FALSE(dialog.linksClickable);
    EXPECT_FALSE(dialog.cancelable);
    // The back key or an outside tap leaves it open.
    EXPECT_FALSE(AndroidDialogs::Dismiss());
    // Fetched again because the earlier variable is a snapshot taken before Dismiss.
    EXPECT_TRUE(AndroidDialogs::Shown()[0].open);
}

TEST_F(AndroidDialogTest, AnHtmlMessageIsParsedAndItsLinksRespond) {
    AndroidDialog::ShowDialog("Terms", "Read <a href=\"https://example.org\">them</a>", "Agree", "No", CountConfirm(),
                              CountCancel(), true);

    auto dialog = AndroidDialogs::Shown().at(0);
    EXPECT_TRUE(dialog.htmlMessage);
    EXPECT_EQ(dialog.message, "Read <a href=\"https://example.org\">them</a>");
    EXPECT_TRUE(dialog.linksClickable);
    // Entry 1 follows setTitle; the recorded "html" word tells a parsed message from a plain one.
    EXPECT_EQ(dialog.calls.at(1), "setMessage html Read <a href=\"https://example.org\">them</a>");
}

TEST_F(AndroidDialogTest, EachButtonRunsItsActionOnceAndAMissingActionOnlyCloses) {
    struct Row {
        const char* name;
        DialogButton button;
        bool withActions;
        int confirms;
        int cancels;
    };
    const Row rows[] = {
        {"confirm", DialogButton::Positive, true, 1, 0},
        {"cancel", DialogButton::Negative, true, 0, 1},
        {"confirm without action", DialogButton::Positive, false, 0, 0},
        {"cancel without action", DialogButton::Negative, false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The counters belong to the fixture and would otherwise carry over from the previous row.
        confirms_ = 0;
        cancels_ = 0;
        // A nullptr turns into an empty std::function here, which is the missing action of the
        // last two rows.
        AndroidDialog::ShowDialog("T", "M", "OK", "Cancel", row.withActions ? CountConfirm() : nullptr,
                                  row.withActions ? CountCancel() : nullptr, false);
        ASSERT_TRUE(AndroidDialogs::Press(row.button));
        // A closed dialog has no buttons left to press.
        EXPECT_FALSE(AndroidDialogs::Press(row.button));
        // Waiting after both presses means that an action wrongly run by the second press would be
        // counted too.
        AndroidThread::WaitUntilIdle();
        EXPECT_EQ(confirms_, row.confirms);
        EXPECT_EQ(cancels_, row.cancels);
        // Dialogs of earlier rows stay in the record, so the current one is the last.
        EXPECT_FALSE(AndroidDialogs::Shown().back().open);
    }
}

TEST_F(AndroidDialogTest, AMissingMessageViewReachesTheCallerAfterTheDialogIsShown) {
    // The empty answer plays the part of a null view, as findViewById gives for an unknown id.
    Platform::Android::Bridge::Answer(Platform::Android::kAlertDialogClass, "findViewById", std::monostate{});

    // The view is needed just for HTML messages, to make links respond. The failure comes after
    // show, so the checks below find the dialog open but its links off.
    EXPECT_THROW(AndroidDialog::ShowDialog("T", "<i>M</i>", "OK", "Cancel", CountConfirm(), CountCancel(), true),
                 AndroidException);
    auto dialog = AndroidDialogs::Shown().at(0);
    EXPECT_TRUE(dialog.open);
    EXPECT_FALSE(dialog.linksClickable);
}

// Uses plain TEST because the fixture would select Android.
TEST(AndroidDialogOffAndroidTest, ShowingRaisesTheMissingClassAndShowsNothing) {
    Platform::Android::StandInScope scope{Host::PlatformKind::LinuxDesktop};
    try {
        AndroidDialog::ShowDialog("T", "M", "OK", "Cancel", nullptr, nullptr, false);
        // Reached only when ShowDialog returns normally, which must count as a failure.
        ADD_FAILURE() << "no exception";
    } catch (const AndroidException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.ClassNotFoundException");
    }
    EXPECT_TRUE(AndroidDialogs::Shown().empty());
}

}  // namespace
