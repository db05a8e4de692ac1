// The play-time check of the mainland edition on the stepped clock in the UTC+8 zone: adults,
// minors outside a holiday, the holiday window with its warning, time-up and exit, the countdown
// before the window, far-apart ticks and a clock that breaks the check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/loop/SystemTimer.h"
#include "host/testing/ManualClock.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/AntiAddictionManager.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Host::SystemTimer;
using Platform::Android::VynChannel;
using Vyn::AntiAddictionManager;
using Vyn::VynGameTime;

class AntiAddictionTest : public Vyn::Testing::ChannelFixture {
protected:
    void SetUp() override {
        const char* saved = std::getenv("TZ");
        savedZone_ = saved ? std::optional<std::string>(saved) : std::nullopt;
        setenv("TZ", "<+08>-8", 1);
        tzset();
        ChannelFixture::SetUp();
        Vyn::VynThreadMgr::Init();
        SystemTimer::SetTickedByHand(true);
        VynChannel::InstallInternalSdk();
        VynChannel::Configure([](auto& s) {
            s.dialogCode = 2000;
            s.dialogMsg = "dialog closed";
        });
        Vyn::SDKAuth::SetAuthAccountInfo(R"({"jwt":"account-jwt","account_id":"7"})");
        manager = AntiAddictionManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->ExitCallBack = [this](Vyn::Login::ResultCode code, const std::string& msg) {
            exits.push_back(Host::Format("{0} {1}", static_cast<int>(code), msg));
        };
    }
    void TearDown() override {
        ChannelFixture::TearDown();
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // A minor's (or an adult's) facts in the account record, and the anti-addiction clock at
    // hour:minute of a local day.
    void Account(bool adult, bool holiday, bool inWindow) {
        auto& record = Vyn::V3SDKManager::Instance()->AuthResultInfo();
        record.anti_is_adult = adult;
        record.anti_is_holiday = holiday;
        record.isPlayAllowTime = inWindow;
    }
    static std::int64_t LocalSeconds(int hour, int minute) {
        return Host::DateTime(2026, 10, 1, hour, minute, 0, Host::DateTimeKind::Local).ToUnixTimeSeconds();
    }
    void At(int hour, int minute) { VynGameTime::UpdateAntiTime(LocalSeconds(hour, minute)); }

    // The check's answers as "success code message".
    std::vector<std::string> Check() {
        std::vector<std::string> got;
        manager->CheckAuthedAntiAddiction([&got](bool ok, std::int32_t code, const std::string& msg, const Host::Any&) {
            got.push_back(Host::Format("{0} {1} {2}", ok ? "true" : "false", code, msg));
        });
        Pump();
        Pump();
        return got;
    }
    // Seconds of play: each a tick of the timer thread with its main-thread work.
    void Play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1000);
            SystemTimer::TickByHand();
            // The tick's callback, the dialog it queues, the dialog's answer.
            Pump();
            Pump();
            Pump();
        }
    }
    // The dialogs shown, in order.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> shown;
        for (const std::string& call : VynChannel::Calls())
            if (call.rfind("showAntiAddiction", 0) == 0) shown.push_back(call);
        return shown;
    }
    static bool TimerOn() { return Vyn::Utils::TimerManager::Instance()->HasTimer(AntiAddictionManager::_timerId); }

    Host::Testing::ManualClock clock{1'780'000'000'000, 1'000'000};
    AntiAddictionManager* manager = nullptr;
    std::vector<std::string> exits;

private:
    std::optional<std::string> savedZone_;
};

TEST_F(AntiAddictionTest, SecondsToTheHourCountFromTheLocalTimeOfDay) {
    EXPECT_EQ(AntiAddictionManager::SecondsToLocalHour(LocalSeconds(20, 50), 21), 600);
    EXPECT_EQ(AntiAddictionManager::SecondsToLocalHour(LocalSeconds(21, 0), 21), 0);
    EXPECT_EQ(AntiAddictionManager::SecondsToLocalHour(LocalSeconds(22, 30), 21), -5400);
    EXPECT_EQ(AntiAddictionManager::SecondsToLocalHour(LocalSeconds(19, 30), 20), 1800);
}

TEST_F(AntiAddictionTest, TheLoginAnswerAndDialogFollowAgeHolidayAndHour) {
    struct Case {
        const char* name;
        bool adult, holiday, inWindow;
        int hour, minute;
        std::string answer;
        std::vector<std::string> dialogs;
        bool timer;
    };
    const std::vector<Case> cases = {
        {"adult", true, false, false, 20, 30, "true 2000 Adult with none login limit.", {}, false},
        {"minor on a working day",
         false,
         false,
         true,
         20,
         30,
         "true 2000 dialog closed",
         {"showAntiAddictionNotPlayAllowTimeDialog"},
         false},
        {"holiday before the window",
         false,
         true,
         false,
         19,
         30,
         "true 2000 dialog closed",
         {"showAntiAddictionCountDownDialog 1800"},
         true},
        {"holiday morning",
         false,
         true,
         false,
         18,
         0,
         "true 2000 dialog closed",
         {"showAntiAddictionNotPlayAllowTimeDialog"},
         true},
        {"holiday night",
         false,
         true,
         false,
         22,
         0,
         "true 2000 dialog closed",
         {"showAntiAddictionNotPlayAllowTimeDialog"},
         true},
        {"in the window at 20:50",
         false,
         true,
         true,
         20,
         50,
         "true 2000 NOT adult account,but is play allow time.",
         {"showAntiAddictionDurationDialog 600"},
         true},
        {"in the window at 20:40",
         false,
         true,
         true,
         20,
         40,
         "true 2000 NOT adult account,but is play allow time.",
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VynChannel::InstallInternalSdk();
        VynChannel::Configure([](auto& s) {
            s.dialogCode = 2000;
            s.dialogMsg = "dialog closed";
        });
        Account(c.adult, c.holiday, c.inWindow);
        At(c.hour, c.minute);
        EXPECT_EQ(Check(), std::vector<std::string>{c.answer});
        EXPECT_EQ(Dialogs(), c.dialogs);
        EXPECT_EQ(TimerOn(), c.timer);
        manager->StopCheckTimer();
    }
}

TEST_F(AntiAddictionTest, TheWindowWarnsOnceEndsInTimeUpAndAsksTheGameToExit) {
    Account(false, true, true);
    At(20, 50);
    EXPECT_EQ(Check(), std::vector<std::string>{"true 2000 NOT adult account,but is play allow time."});
    Play(595);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"showAntiAddictionDurationDialog 600"}) << "no second warning";
    EXPECT_TRUE(exits.empty());
    // The first tick at or after 21:00 shows time-up; once it answers, the game is asked to exit.
    Play(5);
    EXPECT_EQ(Dialogs(),
              (std::vector<std::string>{"showAntiAddictionDurationDialog 600", "showAntiAddictionTimeUpDialog"}));
    EXPECT_EQ(exits, std::vector<std::string>{"8 Anti addiction time up and user ui shown."});
    Play(60);
    EXPECT_EQ(Dialogs().size(), 2u);
    EXPECT_EQ(exits.size(), 1u);

    // At 20:40 the warning comes on the tick that crosses 20:45, with the seconds left.
    VynChannel::InstallInternalSdk();
    At(20, 40);
    Check();
    Play(295);
    EXPECT_TRUE(Dialogs().empty());
    Play(5);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"showAntiAddictionDurationDialog 900"});

    // A logout stops the check: later ticks show nothing.
    manager->StopCheckTimer();
    Play(1000);
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(AntiAddictionTest, AWindowThatEndedBetweenFarApartTicksStillEndsInTimeUp) {
    Account(false, true, true);
    At(20, 58);
    Check();
    Play(5);
    // The app sits in the background past 21:00; the next tick finds the window over.
    clock.Advance(10 * 60 * 1000);
    Play(5);
    EXPECT_EQ(Dialogs(),
              (std::vector<std::string>{"showAntiAddictionDurationDialog 120", "showAntiAddictionTimeUpDialog"}));
    EXPECT_EQ(exits.size(), 1u);

    // Without an account token the ticks do nothing.
    VynChannel::InstallInternalSdk();
    At(20, 58);
    Check();
    Vyn::SDKAuth::ClearAuthResultInfo();
    Play(300);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"showAntiAddictionDurationDialog 120"});
    EXPECT_TRUE(logs().Contains("Not need CheckGaming Anti addiction duration while jwt is null."));
}

TEST_F(AntiAddictionTest, AClockOutsideTheCalendarAnswersSuccessWithTheException) {
    Account(false, true, true);
    VynGameTime::UpdateAntiTime(std::int64_t{900'000'000'000'000});
    const auto got = Check();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rfind("true 2000 Exception checkAuthedAntiAddiction.e=", 0), 0u) << got[0];
}

}  // namespace

namespace {

// The app's common exit callback, given through the hub, is the one the play-time check calls at
// time-up; the one set before it is replaced.
TEST_F(AntiAddictionTest, TheAppsCommonExitCallbackIsThePlayTimesExit) {
    Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    std::vector<std::string> common;
    Vyn::V3SDKManager::SetCommonCallback([&common](Vyn::Login::ResultCode code, const std::string& msg) {
        common.push_back(Host::Format("{0} {1}", static_cast<int>(code), msg));
    });
    EXPECT_TRUE(logs().Contains("Set common callback.True"));
    Account(false, true, true);
    At(20, 58);
    Check();
    Play(125);
    EXPECT_EQ(common, std::vector<std::string>{"8 Anti addiction time up and user ui shown."});
    EXPECT_TRUE(exits.empty());
}

}  // namespace
