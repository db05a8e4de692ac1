/*
 * Checks how GameQuality picks, applies, stores and announces a render level, and how its
 * listeners follow it. The first use restores the stored level or decides one from the device
 * values, so each test sets up screen, device and preferences before touching GameQuality.
 * SetQuality then applies the level to the engine, saves it, raises the event and walks the
 * registered handlers. Change nodes, active components, quality settings and the redirect are
 * driven through those same calls. GameQuality is static state shared by all of them, so handlers
 * living on a test's stack are unregistered before they go.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/Settings/SerializedUtils.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/GameQualityActiveComp.h"
#include "core/Runtime/Utils/GameQualityChangeNode.h"
#include "core/Runtime/Utils/IGameQualityChangeHandler.h"
#include "core/Runtime/Utils/QualityRedirect.h"
#include "core/Runtime/Utils/QualitySetting.h"
#include "host/device/SystemInfoOverride.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/render/Camera.h"
#include "host/render/RenderSettings.h"
#include "host/render/Screen.h"
#include "host/storage/Preferences.h"
#include "host/testing/ContentFixture.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using Qor::GameQuality;
using Q = Qor::GameQuality::RenderQuality;
using Change = std::pair<Q, Q>;

// A device that the default decision puts at the highest level.
Host::SystemInfoValues FastDevice() {
    Host::SystemInfoValues v;
    v.processorCount = 8;
    v.processorFrequency = 2400;
    v.totalMemory = 4096;
    // Not in the device table, so the graphics memory decides in its place.
    v.graphicsDeviceName = "Some Unlisted GPU";
    v.graphicsMemorySize = 4096;
    return v;
}

// Keeps the levels of each call and then runs an optional action, which lets a test change the
// handler list in the middle of a walk.
struct RecordingHandler : Qor::IGameQualityChangeHandler {
    std::vector<Change> calls;
    std::function<void()> during;
    void OnQualityChanged(Q from, Q to) override {
        calls.emplace_back(from, to);
        if (during) during();
    }
};

// Runs each test on a known fast device, so that the level decided at first use is VeryHighQuality
// unless a test overrides the device or the store.
class GameQualityTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        device_.emplace(FastDevice());
    }
    void TearDown() override {
        // The override goes before the base fixture is taken down, the reverse of SetUp.
        device_.reset();
        ContentFixture::TearDown();
    }
    // Records every QualityChanged raise from now on.
    std::vector<Change>& RecordChanges() {
        // The fixture is both the key of the subscription and the owner of the list it fills.
        GameQuality::QualityChanged().Add(this, [this](Q from, Q to) { changes_.emplace_back(from, to); });
        return changes_;
    }

    std::optional<Host::SystemInfoOverride> device_;
    std::vector<Change> changes_;
};

TEST_F(GameQualityTest, TheDefaultLevelFollowsProcessorMemoryAndGraphicsChip) {
    struct Case {
        int cores, mhz;
        std::int64_t mib;
        const char* gpu;
        int gpuMb;
        Q expected;
        // The parts of the code add up: the low digit is the processor result, 0x100 marks
        // unreadable and 0x200 low memory, the table level sits at bit 16, and a graphics memory
        // mark at bit 20. For example 0x220004 is processor result 4, table level 2 and graphics
        // memory of 1024.
        std::uint32_t code;
    };
    // Values sit on both sides of the limits: 1800 MHz gives processor result 2 and 1801 gives 3;
    // 1024 MB of graphics memory is marked and 1025 is not. A processor result of 1 or 2, or low
    // memory, settles the lowest level before the chip is looked at, which is why a listed chip
    // leaves no table mark in those rows.
    const Case cases[] = {
        {8, 2000, 3000, "Mali-G76 MP12", 2048, Q::HighQuality, 0x20003},
        {8, 2400, 3000, "Some Unlisted GPU", 4096, Q::VeryHighQuality, 0x4},
        {8, 2400, 3000, "Some Unlisted GPU", 1024, Q::MediumQuality, 0x200004},
        {8, 2400, 3000, "Some Unlisted GPU", 512, Q::LowQuality, 0x100004},
        {8, 1800, 3000, "Mali-G76 MP12", 4096, Q::LowQuality, 0x2},
        {8, 1800, 3000, "Adreno (TM) 644", 4096, Q::LowQuality, 0x2},
        {8, 1801, 900, "Mali-G76 MP12", 4096, Q::LowQuality, 0x203},
        {3, 2400, 3000, "Mali-G76 MP12", 4096, Q::LowQuality, 0x1},
        // Unreadable memory only marks the code; a level-0 chip leaves no mark but lowers the level.
        {8, 2400, -1, "Adreno (TM) 306", 4096, Q::LowQuality, 0x104},
        // The table lifts a medium processor...
        {8, 2000, 3000, "Adreno (TM) 530", 4096, Q::HighQuality, 0x20003},
        // ...and its names match case-sensitively only.
        {8, 2400, 3000, "mali-g76 mp12", 4096, Q::VeryHighQuality, 0x4},
        {8, 2400, 3000, "Adreno (TM) 644", 1024, Q::MediumQuality, 0x220004},
        {8, 2200, 1001, "Some Unlisted GPU", 1025, Q::MediumQuality, 0x3},
    };
    for (const Case& c : cases) {
        Host::SystemInfoValues v;
        v.processorCount = c.cores;
        v.processorFrequency = c.mhz;
        v.totalMemory = c.mib;
        v.graphicsDeviceName = c.gpu;
        v.graphicsMemorySize = c.gpuMb;
        // Lies over the fixture's device for this row and ends with the loop body.
        Host::SystemInfoOverride scope(v);
        EXPECT_EQ(GameQuality::GetDefaultQualityEnum(), c.expected) << c.gpu << " " << c.mhz << " " << c.gpuMb;
        // The code describes the latest decision, so it is read after the call that makes one.
        EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), c.code) << std::hex << c.gpu << " " << c.mhz;
        EXPECT_EQ(GameQuality::GetDefaultQuality(), c.expected);
    }
}

// Guards the whole device table: each listed name has to give its level through the table alone,
// whatever the level's number.
TEST_F(GameQualityTest, EveryChipOfTheDeviceTableGivesItsLevel) {
    const std::vector<std::pair<Q, std::vector<std::string>>> table = {
        {Q::HighQuality,
         {"Mali-G76 MP14",   "Mali-G76 MP12",   "Mali-G76 MP10",   "Mali-G76 MP5",     "Mali-G76 MC4",
          "Mali-G72 MP18",   "Mali-G72 MP12",   "Mali-G72",        "Mali-G71 MP20",    "Mali-G68 MC5",
          "Mali-G68 MC4",    "Mali-G68 MC2",    "Mali-G68",        "Mali-G57 MC6",     "Mali-G57 MC5",
          "Mali-G57 MC4",    "Mali-G57 MC3",    "Mali-G57 MC2",    "Mali-G57",         "Mali-G52 MP6",
          "Mali-G52 MP4",    "Adreno (TM) 644", "Adreno (TM) 642", "Adreno (TM) 642L", "Adreno (TM) 630",
          "Adreno (TM) 620", "Adreno (TM) 619", "Adreno (TM) 618", "Adreno (TM) 530"}},
        {Q::MediumQuality,
         {"Adreno (TM) 619L", "Adreno (TM) 616", "Adreno (TM) 418",      "Adreno (TM) 420", "Adreno (TM) 430",
          "Adreno (TM) 508",  "Adreno (TM) 509", "Adreno (TM) 510",      "Adreno (TM) 512", "Adreno (TM) 610",
          "Adreno (TM) 612",  "Adreno (TM) 615", "PowerVR Rogue GM9446", "Mali-G52",        "Mali-G52 MC2",
          "Mali-G52 MP1",     "Mali-G52 MP2",    "Mali-G51 MP4",         "Mali-G51",        "Mali-G71 MP8",
          "Mali-G71",         "Mali-G72 MP3",    "Mali-T760 MP8",        "Mali-T830 MP3",   "Mali-T860 MP4",
          "Mali-T880 MP12"}},
        {Q::LowQuality, {"Adreno (TM) 306",      "Adreno (TM) 308",      "Adreno (TM) 405",     "Adreno (TM) 504",
                         "Adreno (TM) 505",      "Adreno (TM) 506",      "Mali-450 MP4",        "Mali-G71 MP1",
                         "Mali-G71 MP2",         "Mali-T604 MP4",        "Mali-T628 MP4",       "Mali-T628 MP6",
                         "Mali-T720 MP1",        "Mali-T720 MP2",        "Mali-T760 MP2",       "Mali-T760 MP4",
                         "Mali-T760 MP6",        "Mali-T830 MP1",        "Mali-T830 MP2",       "Mali-T860 MP2",
                         "Mali-T880 MP2",        "Mali-T880 MP4",        "PowerVR Rogue G6200", "PowerVR Rogue GE8100",
                         "PowerVR Rogue GE8320", "PowerVR Rogue GE8322", "PowerVR Rogue GE8300"}},
    };
    std::size_t rows = 0;
    for (const auto& [level, names] : table) {
        for (const std::string& name : names) {
            Host::SystemInfoValues v;
            // Just the name is set. The default processor and memory values have to yield
            // processor result 4 and no memory marks, or the expected codes below would not hold.
            v.graphicsDeviceName = name;
            Host::SystemInfoOverride scope(v);
            EXPECT_EQ(GameQuality::GetDefaultQualityEnum(), level) << name;
            // The level's number is shifted to bit 16: HighQuality gives 0x20004, MediumQuality
            // 0x10004, and LowQuality, being 0, leaves plain 0x4.
            EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0x4u | static_cast<std::uint32_t>(level) << 16) << name;
            ++rows;
        }
    }
    // 29 high, 26 medium and 27 low names; a row lost while editing the lists shows up here.
    EXPECT_EQ(rows, 82u);
}

TEST_F(GameQualityTest, APcAlwaysRunsAtTheHighestLevelAndSixtyFrames) {
    Platform::Android::StandInScope android;
    // This system feature makes the device count as a PC. It is set before the first use of
    // GameQuality, which takes its decision then.
    Platform::Android::StandIns::Configure([](auto& s) { s.systemFeatures = {"org.chromium.arc"}; });
    Host::SystemInfoValues slow;
    // Two cores would mean the lowest level on a phone, so the result can come from nothing but
    // the PC rule.
    slow.processorCount = 2;
    Host::SystemInfoOverride scope(slow);

    EXPECT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    // The PC rule has its own mark and replaces the processor, memory and chip parts of the code.
    EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0x2000000u);
    EXPECT_EQ(GameQuality::TargetFrameRate(), 60);

    // A request for another level still applies, saves and announces the highest one.
    auto& changes = RecordChanges();
    // The request differs from the current level, so it is not dropped as a repeat. The level is
    // then raised to the highest, and the event therefore reports the same level as old and new.
    GameQuality::SetQuality(Q::LowQuality, true);
    EXPECT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    EXPECT_EQ(changes, (std::vector<Change>{{Q::VeryHighQuality, Q::VeryHighQuality}}));
    EXPECT_EQ(Host::Preferences::GetInt(GameQuality::GameQualityPrefKey, -1), 3);
    GameQuality::SetTargetFrameRate(30, true);
    EXPECT_EQ(Host::Time::TargetFrameRate(), 60);
    EXPECT_EQ(GameQuality::GetDefaultTargetRate(), 60);
}

TEST_F(GameQualityTest, ALevelIsAppliedToShaderScreenFrameRateAndEngine) {
    struct Case {
        Q level;
        int lod, width, height, fps;
    };
    // GameQuality remembers the screen size it finds at its first use, so the size has to be set
    // before that.
    Host::Screen::SetResolution(2400, 1080);
    // Width is capped at 1280 for the two lower levels and at 1920 for the two upper ones, and the
    // height keeps the ratio: 1080 * 1280 / 2400 = 576 and 1080 * 1920 / 2400 = 864.
    for (const Case& c : {Case{Q::LowQuality, 300, 1280, 576, 30}, Case{Q::MediumQuality, 400, 1280, 576, 30},
                          Case{Q::HighQuality, 500, 1920, 864, 30}, Case{Q::VeryHighQuality, 600, 1920, 864, 60}}) {
        // Set from another level so that each one really applies.
        GameQuality::SetQuality(c.level == Q::LowQuality ? Q::HighQuality : Q::LowQuality, false);
        // Resets the engine level and the recorded flag, so the checks below see what the next
        // call set and not leftovers.
        Host::RenderSettings::SetQualityLevel(0, false);
        GameQuality::SetQuality(c.level, true);
        const int n = static_cast<int>(c.level);
        EXPECT_EQ(Host::RenderSettings::GlobalMaximumLOD(), c.lod);
        EXPECT_EQ(Host::RenderSettings::GetGlobalFloat("_Quality"), static_cast<float>(n));
        // Worked out from the raw size, not from the current one. Otherwise a step up from a low
        // level would stay at the 1280 left by the step before.
        EXPECT_EQ(Host::Screen::width(), c.width);
        EXPECT_EQ(Host::Screen::height(), c.height);
        EXPECT_TRUE(Host::Screen::fullScreen());
        EXPECT_EQ(Host::Time::TargetFrameRate(), c.fps);
        EXPECT_EQ(Host::RenderSettings::GetQualityLevel(), n);
        EXPECT_TRUE(Host::RenderSettings::LastApplyExpensiveChanges());
        EXPECT_EQ(Host::Preferences::GetInt(GameQuality::GameQualityPrefKey, -1), n);
        EXPECT_EQ(Host::Preferences::GetInt(GameQuality::TargetFrameRatePrefKey, -1), c.fps);
        EXPECT_EQ(GameQuality::RawScreenWidth(), 2400);
        EXPECT_EQ(GameQuality::RawScreenHeight(), 1080);
    }
}

TEST_F(GameQualityTest, TheStepsOfApplyingEachSetOnlyTheirPart) {
    GameQuality::SetQuality(Q::MediumQuality, false);
    // Puts values into each setting that no level would produce together, so that a check can tell
    // what a step wrote and what it left alone.
    const auto scramble = [] {
        Host::RenderSettings::SetGlobalMaximumLOD(1);
        Host::RenderSettings::SetGlobalFloat("_Quality", -5.0f);
        Host::Screen::SetResolution(10, 10);
        Host::Time::SetTargetFrameRate(7);
        Host::RenderSettings::SetQualityLevel(3, false);
    };
    scramble();
    // Sets the shader detail limit and the _Quality value; the width of 10 shows that the screen
    // was left alone.
    GameQuality::ApplyQualityShader();
    EXPECT_EQ(Host::RenderSettings::GlobalMaximumLOD(), 400);
    EXPECT_EQ(Host::RenderSettings::GetGlobalFloat("_Quality"), 1.0f);
    EXPECT_EQ(Host::Screen::width(), 10);
    GameQuality::ApplyQualityScreen();
    // The 10 x 10 set by scramble has no influence: the size comes from the one remembered at
    // first use, and 720 follows from its ratio.
    EXPECT_EQ(Host::Screen::width(), 1280);
    EXPECT_EQ(Host::Screen::height(), 720);
    EXPECT_EQ(Host::Time::TargetFrameRate(), 7);
    GameQuality::ApplyQualityFPS();
    EXPECT_EQ(Host::Time::TargetFrameRate(), 30);
    // None of the three steps touches the engine's quality level, so the 3 from scramble is still
    // there. ApplyQuality below is what sets it to 1.
    EXPECT_EQ(Host::RenderSettings::GetQualityLevel(), 3);

    scramble();
    GameQuality::ApplyQuality();
    EXPECT_EQ(Host::RenderSettings::GlobalMaximumLOD(), 400);
    EXPECT_EQ(Host::Screen::width(), 1280);
    EXPECT_EQ(Host::Time::TargetFrameRate(), 30);
    EXPECT_EQ(Host::RenderSettings::GetQualityLevel(), 1);
}

TEST_F(GameQualityTest, AScreenNarrowerThanTheCapKeepsItsSize) {
    // The cap looks at the width alone. 1080 is below 1280, so nothing is scaled although the
    // height is 2400.
    Host::Screen::SetResolution(1080, 2400);
    GameQuality::SetQuality(Q::LowQuality, false);
    EXPECT_EQ(Host::Screen::width(), 1080);
    EXPECT_EQ(Host::Screen::height(), 2400);
}

TEST_F(GameQualityTest, SettingTheCurrentLevelNeitherAppliesSavesNorNotifies) {
    // Reading the level first makes GameQuality decide and apply it, so that what follows is a
    // request for the level already in effect.
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    auto& changes = RecordChanges();
    RecordingHandler handler;
    GameQuality::RegisterQualityChangeHandler(&handler);
    // The odd detail limit and the deleted key act as markers: applying or saving again would
    // overwrite the one or bring back the other.
    Host::RenderSettings::SetGlobalMaximumLOD(1);
    Host::Preferences::DeleteKey(GameQuality::GameQualityPrefKey);

    GameQuality::SetQuality(Q::VeryHighQuality, true);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(Host::RenderSettings::GlobalMaximumLOD(), 1);
    EXPECT_FALSE(Host::Preferences::HasKey(GameQuality::GameQualityPrefKey));
    // The handler is a local registered by pointer, so it has to be taken out before it goes out
    // of scope.
    GameQuality::UnregisterQualityChangeHandler(&handler);
}

TEST_F(GameQualityTest, InvalidLevelsAreRefusedWithAnErrorLine) {
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    auto& changes = RecordChanges();
    // One value below the range by name, one just past the highest level 3, and one far below.
    for (Q bad : {Q::Undefined, static_cast<Q>(4), static_cast<Q>(-7)}) {
        // Cleared on each pass so that every bad value has to log its own error.
        logs().Clear();
        GameQuality::SetQuality(bad, true);
        EXPECT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
        EXPECT_TRUE(logs().Contains("[GameQuality] SetQuality ignored an invalid quality", Host::LogType::Error));
    }
    EXPECT_TRUE(changes.empty());
    // Still the 3 stored when the level was first decided; a refused request does not reach the
    // store.
    EXPECT_EQ(Host::Preferences::GetInt(GameQuality::GameQualityPrefKey, -1), 3);
}

TEST_F(GameQualityTest, TheStoredLevelAndRateAreRestoredOnTheNextStart) {
    // The first run takes the default decision and stores it.
    EXPECT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0x4u);
    EXPECT_EQ(GameQuality::TargetFrameRate(), 60);
    // Saves the level and with it the frame rate of 30, which the next start reads back.
    GameQuality::SetQuality(Q::MediumQuality, true);

    // The restart drops the running state but keeps the preferences.
    RestartHost();
    // Nothing is applied until GameQuality is first used, so the engine still has its unlimited
    // detail value. The read of Quality() on the next step restores the level and applies it,
    // giving the 400 checked at the end.
    EXPECT_EQ(Host::RenderSettings::GlobalMaximumLOD(), INT_MAX);
    EXPECT_EQ(GameQuality::Quality(), Q::MediumQuality);
    // No default decision ran this time.
    EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0u);
    EXPECT_EQ(GameQuality::TargetFrameRate(), 30);
    EXPECT_EQ(GameQuality::GetDefaultTargetRate(), 30);
    EXPECT_EQ(Host::RenderSettings::GlobalMaximumLOD(), 400);
}

TEST_F(GameQualityTest, AStoredValueThatIsNoLevelTakesTheDefaultDecision) {
    // 9 lies outside the levels 0 to 3, so it counts as no stored level; the default decision then
    // writes its 3 over it.
    Host::Preferences::SetInt(GameQuality::GameQualityPrefKey, 9);
    EXPECT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0x4u);
    EXPECT_EQ(Host::Preferences::GetInt(GameQuality::GameQualityPrefKey, -1), 3);
}

TEST_F(GameQualityTest, TheEventComesFirstThenTheHandlersInOrder) {
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    std::vector<std::string> order;
    GameQuality::QualityChanged().Add(this, [&](Q, Q) { order.push_back("event"); });
    RecordingHandler first, second, third;
    // Removing the second handler while the first is being called has to take effect at once and
    // must not make the walk skip the third.
    first.during = [&] {
        order.push_back("first");
        // Removed during the walk: not called any more.
        GameQuality::UnregisterQualityChangeHandler(&second);
    };
    second.during = [&] { order.push_back("second"); };
    third.during = [&] { order.push_back("third"); };
    GameQuality::RegisterQualityChangeHandler(&first);
    GameQuality::RegisterQualityChangeHandler(&second);
    GameQuality::RegisterQualityChangeHandler(&third);
    GameQuality::RegisterQualityChangeHandler(&third);  // present: not twice

    GameQuality::SetQuality(Q::HighQuality, true);
    EXPECT_EQ(order, (std::vector<std::string>{"event", "first", "third"}));
    EXPECT_EQ(first.calls, (std::vector<Change>{{Q::VeryHighQuality, Q::HighQuality}}));
    EXPECT_EQ(third.calls, first.calls);

    // The second handler is already gone, removed from within the first one's call, so two
    // removals are enough.
    GameQuality::UnregisterQualityChangeHandler(&first);
    GameQuality::UnregisterQualityChangeHandler(&third);
    GameQuality::SetQuality(Q::LowQuality, true);
    // Still the single call from before: a removed handler no longer hears of changes.
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(third.calls.size(), 1u);
}

TEST_F(GameQualityTest, NormalisedValuesRoundHalfToEvenAndClamp) {
    // The value is multiplied by 3, rounded and clamped to 0..3. Halves go to the even number: 1/6
    // gives 0.5 and so 0, 0.5 gives 1.5 and so 2, and 5/6 gives 2.5 and so 2. 0.34 gives 1.02 and
    // so 1.
    const std::pair<float, Q> toLevel[] = {
        {0.0f, Q::LowQuality},         {1.0f / 6.0f, Q::LowQuality}, {0.5f, Q::HighQuality},
        {5.0f / 6.0f, Q::HighQuality}, {1.0f, Q::VeryHighQuality},   {-3.0f, Q::LowQuality},
        {7.0f, Q::VeryHighQuality},    {0.34f, Q::MediumQuality},
    };
    for (const auto& [value, level] : toLevel)
        EXPECT_EQ(GameQuality::NormalizedValueToGameQuality(value), level) << value;

    // The reverse divides the level's number by 3, and Undefined counts as 0.
    const std::pair<Q, float> toValue[] = {
        {Q::LowQuality, 0.0f}, {Q::MediumQuality, 1.0f / 3.0f}, {Q::VeryHighQuality, 1.0f}, {Q::Undefined, 0.0f}};
    for (const auto& [level, value] : toValue)
        EXPECT_FLOAT_EQ(GameQuality::GameQualityToNormalizedValue(level), value) << static_cast<int>(level);
}

TEST_F(GameQualityTest, VariantsComeFromTheConfigAndTheStore) {
    // With neither a config nor a stored name the variant is empty, and there is nothing to change
    // to.
    EXPECT_EQ(GameQuality::UsingVariant(), "");
    EXPECT_FALSE(GameQuality::ChangeVariantByQuality());

    WriteContent("Resources/QualityConfig.json", R"({"asset": "Qor.QualityConfig", "fields": {
        "defaultVariant": "sd",
        "VariantMap": {"keys": ["HighQuality", "VeryHighQuality"], "values": ["hd", "uhd"]}}})");
    // The config written after the first lookup is found, so the earlier miss must not be
    // remembered.
    EXPECT_EQ(GameQuality::UsingVariant(), "sd");
    // The map has no entry for this level: the change reports false and the variant in use stays,
    // rather than falling to another level's entry.
    GameQuality::SetQuality(Q::MediumQuality, true);
    EXPECT_FALSE(GameQuality::ChangeVariantByQuality());
    EXPECT_EQ(GameQuality::UsingVariant(), "sd");

    GameQuality::SetQuality(Q::HighQuality, true);
    EXPECT_TRUE(GameQuality::ChangeVariantByQuality());
    // A level with an entry switches to its variant and stores the name.
    EXPECT_EQ(GameQuality::UsingVariant(), "hd");
    EXPECT_EQ(Host::Preferences::GetString(GameQuality::VariantPrefKey), "hd");
    // Takes a name that the config does not list.
    GameQuality::SetUsingVariant("custom");
    EXPECT_EQ(GameQuality::UsingVariant(), "custom");
}

TEST_F(GameQualityTest, AChangeNodeShowsTheListOfTheLevel) {
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    Host::GameObject* low = Create("Low");
    Host::GameObject* medium = Create("Medium");
    Host::GameObject* high = Create("High");
    Host::GameObject* holder = Create("Node");
    // Kept inactive while the lists are filled, because the node applies the level when it becomes
    // enabled.
    holder->SetActive(false);
    auto* node = holder->AddComponent<Qor::LOD::GameQualityChangeNode>();
    node->m_LayerLow = {low};
    node->m_LayerMedium = {medium};
    node->m_LayerHigh = {high};
    node->m_CloseScritp = true;
    std::vector<std::pair<bool, bool>> told;  // (new visibility, active when told)
    // Stores the coming visibility together with the present state of the object, which reveals
    // whether the callback ran before or after the switch.
    node->RegisterBeforeApplyGameQuality(medium, [&](bool v) { told.emplace_back(v, medium->activeSelf()); });
    node->RegisterBeforeApplyGameQuality(medium, [&](bool) { told.emplace_back(false, false); });  // the first stays
    holder->SetActive(true);

    const auto shown = [&] { return std::vector<bool>{low->activeSelf(), medium->activeSelf(), high->activeSelf()}; };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));  // the highest level shows m_LayerHigh
    // Enabling the node has already called the callback, so those records are dropped.
    told.clear();
    // The node hides the lists of the other levels and shows the one of the new level. The medium
    // object is in that list, yet it is first told false and then true, so a callback has to put
    // up with both in one change.
    GameQuality::SetQuality(Q::MediumQuality, true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // Told before its object changed: hidden first (already inactive), then shown.
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}}));
    GameQuality::SetQuality(Q::LowQuality, true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    node->UnregisterBeforeApplyGameQuality(medium);
    told.clear();
    // A disabled node leaves the handler list, so the next level change does not move its objects,
    // which stay as the lowest level left them.
    holder->SetActive(false);  // no longer follows
    GameQuality::SetQuality(Q::HighQuality, true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(told.empty());
}

TEST_F(GameQualityTest, ALevelWithoutAListHidesEverything) {
    // The lowest level has an empty list on this node, so no object is to be shown.
    GameQuality::SetQuality(Q::LowQuality, true);
    Host::GameObject* high = Create("High");
    auto* node = Create("Node")->AddComponent<Qor::LOD::GameQualityChangeNode>();
    // The node was enabled on creation with empty lists, so it is switched off and on to apply the
    // level again with the list filled.
    node->m_LayerHigh = {high};
    node->gameObject()->SetActive(false);
    node->gameObject()->SetActive(true);
    EXPECT_FALSE(high->activeSelf());
}

TEST_F(GameQualityTest, ANodeThatHidesANestedNodeLeavesTheOtherHandlersCalled) {
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    Host::GameObject* outerLow = Create("OuterLow");
    Host::GameObject* inner = Create("Inner");
    Host::GameObject* innerHigh = Create("InnerHigh");
    Host::GameObject* outer = Create("Outer");
    // Both holders are inactive while the lists are set, so that neither node applies a
    // half-filled state.
    outer->SetActive(false);
    inner->SetActive(false);
    auto* outerNode = outer->AddComponent<Qor::LOD::GameQualityChangeNode>();
    outerNode->m_LayerLow = {outerLow};
    outerNode->m_LayerHigh = {inner};
    auto* innerNode = inner->AddComponent<Qor::LOD::GameQualityChangeNode>();
    innerNode->m_LayerHigh = {innerHigh};
    outer->SetActive(true);  // shows `inner`
    ASSERT_TRUE(inner->activeSelf());
    // Registered again, now after the outer node.
    innerNode->SetEnabled(false);
    innerNode->SetEnabled(true);
    RecordingHandler after;
    // Registered last, behind the inner node, so a walk that loses its place when an entry
    // disappears would miss it.
    GameQuality::RegisterQualityChangeHandler(&after);

    // The outer node hides the inner one while the handlers are being called.
    GameQuality::SetQuality(Q::LowQuality, true);
    // Hiding the inner object disables its node and so takes it out of the list before its turn
    // comes.
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_TRUE(outerLow->activeSelf());
    EXPECT_TRUE(innerHigh->activeSelf());  // the inner node, gone, did not switch
    // Exactly one call: the removal in front of it neither skipped nor repeated this handler.
    EXPECT_EQ(after.calls.size(), 1u);
    GameQuality::UnregisterQualityChangeHandler(&after);
}

TEST_F(GameQualityTest, ARedirectedNodeFollowsTheRedirectAndEqualRedirectsAreSilent) {
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    using Qor::LOD::QualityRedirect;
    std::vector<Change> redirects;
    QualityRedirect::QualityChanged().Add(this, [&](Q from, Q to) { redirects.emplace_back(from, to); });
    RecordingHandler handler;
    QualityRedirect::RegisterQualityChangeHandler(&handler);

    // Equal to the real level in effect: nothing.
    QualityRedirect::SetRenderQuality(Q::VeryHighQuality);
    EXPECT_TRUE(redirects.empty());

    Host::GameObject* low = Create("Low");
    Host::GameObject* high = Create("High");
    Host::GameObject* holder = Create("Node");
    holder->SetActive(false);
    auto* node = holder->AddComponent<Qor::LOD::GameQualityChangeNode>();
    node->m_LayerLow = {low};
    node->m_LayerHigh = {high};
    // Set before the node is enabled, so that it takes its level from the redirect from the start.
    node->m_EnableQualityRedirect = true;
    holder->SetActive(true);
    // No redirect is in effect yet, so the node shows the list of the real level.
    EXPECT_TRUE(high->activeSelf());

    QualityRedirect::SetRenderQuality(Q::LowQuality);
    EXPECT_EQ(QualityRedirect::RenderQuality(), Q::LowQuality);
    // The redirect stays beside the real level and does not alter it.
    EXPECT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    EXPECT_TRUE(low->activeSelf());
    EXPECT_FALSE(high->activeSelf());
    EXPECT_EQ(redirects, (std::vector<Change>{{Q::VeryHighQuality, Q::LowQuality}}));
    // Handlers get the same pair as the event, with the real level as the old one on the first
    // redirect.
    EXPECT_EQ(handler.calls, redirects);

    // Equal to the redirect in effect: nothing; a real change keeps the redirected level.
    QualityRedirect::SetRenderQuality(Q::LowQuality);
    EXPECT_EQ(redirects.size(), 1u);
    // The real level changes, but the redirect still covers it, so the node keeps showing the low
    // list.
    GameQuality::SetQuality(Q::HighQuality, true);
    EXPECT_TRUE(low->activeSelf());
    EXPECT_FALSE(high->activeSelf());
    QualityRedirect::UnregisterQualityChangeHandler(&handler);
}

TEST_F(GameQualityTest, AnActiveCompSwitchesItsComponentsOrItsObjectAtTheMinimumLevel) {
    GameQuality::SetQuality(Q::MediumQuality, true);
    Host::GameObject* withCamera = Create("Camera");
    auto* camera = withCamera->AddComponent<Host::Camera>();
    // Set by hand so that the component can be seen to clear it below its minimum level.
    camera->SetForceIntoRenderTexture(true);
    Host::GameObject* target = Create("Target");
    auto* switched = target->AddComponent<Host::Camera>();
    auto* byComponents = withCamera->AddComponent<Qor::GameQualityActiveComp>();
    byComponents->m_RenderQuality = Q::HighQuality;
    // The list holds an empty entry, which has to be passed over while the others are switched.
    byComponents->m_Components = {switched, nullptr};
    Host::GameObject* self = Create("Self");
    // Has no component list, so it switches the object it sits on.
    auto* byObject = self->AddComponent<Qor::GameQualityActiveComp>();
    byObject->m_RenderQuality = Q::HighQuality;
    // One frame passes before the checks, which gives the new components the chance to take their
    // first decision.
    Step();

    EXPECT_FALSE(camera->forceIntoRenderTexture());
    EXPECT_FALSE(switched->enabled());
    EXPECT_FALSE(self->activeSelf());
    EXPECT_TRUE(withCamera->activeSelf());
    GameQuality::SetQuality(Q::VeryHighQuality, true);
    EXPECT_TRUE(switched->enabled());
    // The object was inactive until now, so the component has to keep listening while its own
    // object is switched off.
    EXPECT_TRUE(self->activeSelf());
    EXPECT_TRUE(byObject->IsActive());
    // A change that keeps the decision leaves a hand-made change alone.
    switched->SetEnabled(false);
    GameQuality::SetQuality(Q::HighQuality, true);
    EXPECT_FALSE(switched->enabled());
    GameQuality::SetQuality(Q::LowQuality, true);
    EXPECT_FALSE(self->activeSelf());

    world().Destroy(self);
    // The destruction is carried out by the end of this frame; the component then has to be out of
    // the list, or the next change would reach a dead object.
    Step();
    GameQuality::SetQuality(Q::HighQuality, true);  // the destroyed one no longer listens
    // From the lowest level to HighQuality the decision turns from off to on, and this ends the
    // hand-made change as well.
    EXPECT_TRUE(switched->enabled());
}

TEST_F(GameQualityTest, AQualitySettingAppliesALevelOnce) {
    ASSERT_EQ(GameQuality::Quality(), Q::VeryHighQuality);
    auto& changes = RecordChanges();
    auto* setting = Create("Settings")->AddComponent<Qor::QualitySetting>();
    // On creation the component takes over the level in effect without setting it, so no change is
    // announced.
    EXPECT_EQ(setting->AppliedQuality(), Q::VeryHighQuality);
    EXPECT_EQ(setting->m_RenderQuality, Q::VeryHighQuality);
    EXPECT_TRUE(changes.empty());

    setting->SetQuality(Q::LowQuality);
    EXPECT_EQ(GameQuality::Quality(), Q::LowQuality);
    EXPECT_EQ(setting->m_RenderQuality, Q::LowQuality);
    EXPECT_EQ(Host::Preferences::GetInt(GameQuality::GameQualityPrefKey, -1), 0);
    // Changed elsewhere, the same request again is this component's own last one: nothing.
    GameQuality::SetQuality(Q::HighQuality, true);
    // The request is compared with the level this component applied last, not with the one in
    // effect. LowQuality was its last one, so the HighQuality set elsewhere stays.
    setting->SetQuality(Q::LowQuality);
    EXPECT_EQ(GameQuality::Quality(), Q::HighQuality);
    // One change to LowQuality through the component and one to HighQuality set directly; the
    // repeated request added none.
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
