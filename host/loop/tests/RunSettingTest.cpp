// The host's settings per run: what a running host sets goes with it, what is set while none runs
// is the default every run starts from, and other threads read the run's value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/base/Log.h"
#include "host/base/RunSetting.h"
#include "host/device/AppInfo.h"
#include "host/device/PlatformKind.h"
#include "host/device/Reachability.h"
#include "host/engine/Engine.h"
#include "host/object/Layers.h"
#include "host/scene/SceneManager.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

// One of the host's settings: how a test changes it and how it reads back.
struct Setting {
    const char* name;
    std::function<void()> change;
    std::function<std::string()> read;
};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += n + ";";
    return out;
}

std::vector<Setting> Settings() {
    return {
        {"build list", [] { SceneManager::Register("Extra", [](Scene&) {}); },
         [] { return Joined(SceneManager::BuildList()); }},
        {"layer names", [] { Layers::SetLayerName(8, "Enemy"); },
         [] { return Layers::LayerToName(8) + "/" + std::to_string(Layers::NameToLayer("Enemy")); }},
        {"platform kind", [] { Platform::SetKind(PlatformKind::Android); },
         [] { return std::string(PlatformKindName(Platform::Kind())); }},
        {"reachability", [] { Reachability::Set(NetworkReachability::NotReachable); },
         [] { return std::to_string(static_cast<int>(Reachability::Current())); }},
        {"app info", [] { AppInfo::Set({.identifier = "com.example.other", .version = "9.9.9"}); },
         [] { return AppInfo::Identifier() + " " + AppInfo::Version(); }},
        {"console level", [] { Log::SetConsoleLevel(LogType::Error); },
         [] { return std::to_string(static_cast<int>(Log::ConsoleLevel())); }},
        {"console", [] { Log::SetConsoleEnabled(!Log::ConsoleEnabled()); },
         [] { return std::to_string(Log::ConsoleEnabled()); }},
    };
}

// A host of its own, as the app starts one, with the console off.
std::unique_ptr<Engine> StartHost() {
    EngineOptions options;
    options.console = false;
    return std::make_unique<Engine>(options);
}

TEST(RunSettingRunsTest, WhatARunSetsIsGoneInTheNextRun) {
    for (const Setting& s : Settings()) {
        const std::string outside = s.read();
        auto host = StartHost();
        const std::string before = s.read();
        s.change();
        const std::string changed = s.read();
        EXPECT_NE(changed, before) << s.name;
        // Read on another thread, the value is the run's too.
        std::string elsewhere;
        std::thread([&] { elsewhere = s.read(); }).join();
        EXPECT_EQ(elsewhere, changed) << s.name;
        host.reset();
        EXPECT_EQ(s.read(), outside) << s.name << ", no host";
        host = StartHost();
        EXPECT_EQ(s.read(), before) << s.name << ", the next host";
    }
}

// A test's restart is the app's on the same device: what the test set stays; the next test's
// host starts from the defaults again (the case above, and every test after this one).
class RunSettingTest : public Testing::HostFixture {};

TEST_F(RunSettingTest, ARestartedHostKeepsWhatTheTestSet) {
    for (const Setting& s : Settings()) {
        if (std::string(s.name) == "console") continue;  // the fixture's options set it at every start
        s.change();
        const std::string changed = s.read();
        RestartHost();
        EXPECT_EQ(s.read(), changed) << s.name;
        RestartHost();
        EXPECT_EQ(s.read(), changed) << s.name << ", twice";
    }
}

// Without a host (a tool, the app before its host starts) a setting is the process's: it holds
// while no host runs and every run starts from it; a run's own value does not outlive the run.
TEST(RunSettingNoHostTest, WhatIsSetWhileNoHostRunsServesEveryRun) {
    ASSERT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Run::Current(), 0u);
    Platform::SetKind(PlatformKind::IPhone);
    SceneManager::Register("Tool", [](Scene&) {});
    EXPECT_EQ(Platform::Kind(), PlatformKind::IPhone);
    {
        EngineOptions options;
        options.console = false;
        Engine engine(options);
        EXPECT_NE(Run::Current(), 0u);
        EXPECT_EQ(Platform::Kind(), PlatformKind::IPhone);
        EXPECT_FALSE(Log::ConsoleEnabled());
        Platform::SetKind(PlatformKind::Android);
        SceneManager::Register("Run", [](Scene&) {});
        EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"Tool", "Run"}));
        EXPECT_EQ(Platform::Kind(), PlatformKind::Android);
    }
    EXPECT_EQ(Run::Current(), 0u);
    EXPECT_EQ(Platform::Kind(), PlatformKind::IPhone);
    EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"Tool"}));
    EXPECT_TRUE(Log::ConsoleEnabled());
    // This test set the process's values: it puts them back for the tests after it.
    Platform::SetKind(PlatformKind::LinuxDesktop);
    SceneManager::ClearBuildList();
}

// The setting itself, on both of its forms: the run's value is made from the default at the run's
// first change, and the end of the run drops it.
TEST(RunSettingNoHostTest, ARunsFirstChangeStartsFromTheDefault) {
    RunSetting<std::vector<int>> list{{1}};
    RunSetting<int> number{1};
    list.Update([](std::vector<int>& l) { l.push_back(2); });
    number.Set(2);
    Run::Begin(1'000'000);
    list.Update([](std::vector<int>& l) { l.push_back(3); });
    EXPECT_EQ(list.Get(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(number.Get(), 2);
    number.Set(3);
    EXPECT_EQ(number.Get(), 3);
    Run::End(1'000'000);
    EXPECT_EQ(list.Get(), (std::vector<int>{1, 2}));
    EXPECT_EQ(number.Get(), 2);
    // A new run with its own serial starts from the defaults again.
    Run::Begin(1'000'001);
    EXPECT_EQ(list.Get(), (std::vector<int>{1, 2}));
    EXPECT_EQ(number.Get(), 2);
    Run::End(1'000'001);
}

}  // namespace
