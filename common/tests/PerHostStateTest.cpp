// The framework's managers keep their state per host: a new host starts clean with no test
// resetting anything, and with no host running (or while it shuts down) every call does nothing
// and every query answers its empty value.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Runtime/SDK/SDKEvents.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "common/Runtime/Settings/ProjectSettings.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/CoroutineMgr.h"
#include "common/Runtime/Utils/FrameworkHooks.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/LogCapture.h"

namespace QorPerHostTest {

using Qor::CoroutineMgr;
using Qor::FrameUpdateRegistry;
using Qor::SDKManager;
using Qor::ThreadMgr;
using Qor::TimerManager;
using Qor::Settings::ProjectSettings;
using Qor::Settings::SerializedUtils;

// Settings asset used to tell a fresh load from a kept object: level is 0 in code, 3 in the
// packaged file, and the first host's cached copy is set to 7.
class HostSettings : public Qor::Settings::QorProjectSetting<HostSettings> {
public:
    int level = 0;
};

namespace {
// The registered name must equal the "asset" value in the JSON below, and the field name its
// "level" key, so that the file can be turned into a HostSettings.
const Host::TypeRegistration kHostSettings = Host::RegisterType<HostSettings>("QorPerHostTest.HostSettings")
                                                 .Base<Host::DataAsset>()
                                                 .Field("level", &HostSettings::level);

// Endless routine that counts how often it has run up to its yield. It keeps a reference to steps,
// so the counter must outlive the routine.
Host::Routine Counter(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

// A host wired as the app wires it, with one settings asset in its packaged folder.
class PerHostStateTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Qor::FrameworkHooks::Install();
        WriteContent("Resources/HostSettings.json",
                     R"({"asset": "QorPerHostTest.HostSettings", "fields": {"level": 3}})");
    }
};

TEST_F(PerHostStateTest, ANewHostKeepsNothingOfTheLastOne) {
    int updates = 0, ticks = 0, steps = 0, stepsAtRestart = 0, threadCalls = 0;
    bool adapterAction = false;
    std::atomic<bool> stopped{false};
    int thread = 0;
    std::shared_ptr<HostSettings> settings;
    // What the first host is left with, and how the next one would show it.
    struct Leftover {
        const char* name;
        std::function<void()> leave;
        // Runs on the new host after one step; true means the leftover came through. A probe may
        // itself change the new host, for instance by creating a timer to check that ids start at
        // 0 again, so the order of the table matters when entries are added.
        std::function<bool()> seen;
    };
    // The entries share the locals above by reference, so that leave can record on the first host
    // what seen compares on the second, such as the thread id and the settings pointer.
    const Leftover leftovers[] = {
        {"a frame update listener", [&] { FrameUpdateRegistry::RegisterUpdate("left", [&](float) { ++updates; }); },
         [&] { return updates > 0; }},
        {"a running timer", [&] { TimerManager::Tick(TimerManager::Inf, 0.0f, [&] { ++ticks; }); },
         [&] { return ticks > 0 || TimerManager::Count() > 0; }},
        {"the timer ids", [] { TimerManager::CreateTimer(); }, [] { return TimerManager::CreateTimer()->ID != 0; }},
        {"a named routine", [&] { CoroutineMgr::StartCoroutine(Counter(steps), "left"); },
         [&] { return steps > stepsAtRestart || CoroutineMgr::HasCoroutine("left") || CoroutineMgr::Count() > 0; }},
        {"the routine name counter", [] { CoroutineMgr::GetUniqueName("P"); },
         [] { return CoroutineMgr::GetUniqueName("P").rfind("P_0_", 0) != 0; }},
        {"a registered adapter", [] { SDKManager::Register(std::make_shared<Qor::SDKBase>()); },
         [] { return SDKManager::Instances() != nullptr || SDKManager::Root() != nullptr; }},
        {"a queued adapter action",
         [&] { SDKManager::RunOnMainThread(Qor::SDKAction([&](const Host::Any&) { adapterAction = true; }, {})); },
         [&] {
             SDKManager::Update();
             return adapterAction;
         }},
        {"a worker thread",
         [&] {
             // The body loops until a stop request arrives, so a true stopped on the new host
             // proves that the old one asked its worker to end.
             thread = ThreadMgr::OpenThread([&](std::stop_token stop) {
                 while (!stop.stop_requested()) std::this_thread::yield();
                 stopped = true;
             });
         },
         [&] { return !stopped || ThreadMgr::HasThread(thread); }},
        {"a callback handed to the main thread", [&] { ThreadMgr::RunInMainThread([&] { ++threadCalls; }); },
         [&] {
             ThreadMgr::FixedUpdate();
             return threadCalls > 0;
         }},
        {"an installed settings loader",
         [] { SerializedUtils::SetSerializedLoader([](const std::string&) { return nullptr; }); },
         [] { return static_cast<bool>(SerializedUtils::SerializedLoader()); }},
        {"a cached setting",
         [&] {
             // Changing the cached object makes it recognisable: a new host that still answered
             // with it would show level 7 instead of the file's 3.
             settings = ProjectSettings::Get<HostSettings>();
             if (settings) settings->level = 7;
         },
         [&] {
             // The variable settings still holds the old object, so its address cannot be reused
             // and comparing pointers does tell old from new.
             const auto now = ProjectSettings::Get<HostSettings>();
             return !now || now == settings || SerializedUtils::LoadSerializedFile<HostSettings>() == settings ||
                    now->level != 3;
         }},
    };
    for (const Leftover& l : leftovers) l.leave();
    ASSERT_GT(thread, 0);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(Host::IsAlive(settings.get()));  // still held here, as a caller may hold it

    // Taken right before the restart because the routine may have run already; only steps beyond
    // this count are held against the new host.
    stepsAtRestart = steps;
    RestartHost();
    // One frame gives a listener, timer or routine that was carried over the chance to show itself
    // before the checks.
    Step();
    for (const Leftover& l : leftovers) EXPECT_FALSE(l.seen()) << l.name;
    // The hooks are the exception: installed once in SetUp, they must also be in place on the new
    // host.
    EXPECT_TRUE(Qor::FrameworkHooks::IsInstalled());
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
}

// Every public call of the per-host managers, each true when it did nothing and answered empty.
struct Call {
    const char* name;
    std::function<bool()> empty;
};

// Built on the first call and reused by both tests below. Callbacks that must not run contain
// ADD_FAILURE, so a call that does run one fails the test even if its return value looks empty.
// The entries capture nothing, so they can be run again in another setting.
const std::vector<Call>& CallsWithoutAHost() {
    static const std::vector<Call> calls = {
        {"FrameUpdateRegistry registers",
         [] {
             FrameUpdateRegistry::RegisterUpdate("x", [](float) { ADD_FAILURE(); });
             FrameUpdateRegistry::RegisterLateUpdate("x", [](float) { ADD_FAILURE(); });
             FrameUpdateRegistry::RegisterPerSecondUpdate("x", [](float) { ADD_FAILURE(); });
             FrameUpdateRegistry::RegisterLabelUpdate("x", [](float, int) { ADD_FAILURE(); });
             FrameUpdateRegistry::Update(1.0f);
             FrameUpdateRegistry::LateUpdate(1.0f);
             FrameUpdateRegistry::UpdateLabel(6.0f);
             FrameUpdateRegistry::UnregisterUpdate("x");
             FrameUpdateRegistry::UnregisterLateUpdate("x");
             FrameUpdateRegistry::UnregisterPerSecondUpdate("x");
             FrameUpdateRegistry::UnregisterLabelUpdate("x");
             FrameUpdateRegistry::Reset();
             return !FrameUpdateRegistry::UpdateController() && !FrameUpdateRegistry::LateUpdateController() &&
                    !FrameUpdateRegistry::PerSecondUpdateController() && !FrameUpdateRegistry::LabelController();
         }},
        {"TimerManager",
         [] {
             TimerManager::Init();
             // Even without a host these return usable timer objects: the calls below go through
             // them without a null check.
             auto countdown = TimerManager::CountDown(0.0, [] { ADD_FAILURE(); });
             auto tick = TimerManager::Tick(1.0, 0.0f, [] { ADD_FAILURE(); });
             auto timer = TimerManager::CreateTimer();
             TimerManager::Update(1.0f);
             TimerManager::LateUpdate(1.0f);
             countdown->Restart();
             tick->Stop();
             timer->Start();
             timer->Destroy();
             TimerManager::Clear();
             TimerManager::DeInit();
             TimerManager::Reset();
             // A timer made without a host carries ID -1, while the first one on a fresh host gets
             // 0.
             return !TimerManager::IsInitialized() && TimerManager::Count() == 0 && timer->ID == -1;
         }},
        {"CoroutineMgr",
         [] {
             int steps = 0;
             // The routine is handed over but must not take a single step: steps stays 0 and the
             // handle is empty.
             const Host::RoutineHandle handle = CoroutineMgr::StartCoroutine(Counter(steps), "x");
             CoroutineMgr::DelayCall(0.0f, [] { ADD_FAILURE(); });
             CoroutineMgr::CallEndOfFrame([] { ADD_FAILURE(); });
             CoroutineMgr::SuspendCoroutine("x");
             CoroutineMgr::ResumeCoroutine("x");
             CoroutineMgr::StopCoroutine("x");
             CoroutineMgr::StopAllCoroutines();
             CoroutineMgr::Reset();
             // GetUniqueName is the exception among these queries: it still gives a name, numbered
             // 0 as on a fresh host.
             return !handle && steps == 0 && !CoroutineMgr::HasCoroutine("x") && CoroutineMgr::Count() == 0 &&
                    !CoroutineMgr::CreateHost() && !CoroutineMgr::Instance() &&
                    CoroutineMgr::GetUniqueName("P").rfind("P_0_", 0) == 0;
         }},
        {"ThreadMgr",
         [] {
             ThreadMgr::Init();
             const int id = ThreadMgr::OpenThread([](std::stop_token) { ADD_FAILURE(); });
             // On a live host after DeInit this call throws std::logic_error; with no host it
             // returns quietly and the callback does not run.
             ThreadMgr::RunInMainThread([] { ADD_FAILURE(); });
             ThreadMgr::FixedUpdate();
             ThreadMgr::CloseThread(id);
             ThreadMgr::CloseThreadAll();
             ThreadMgr::DeInit();
             ThreadMgr::Shutdown();
             // IsMainThread answers false even on the thread that runs the test: without a running
             // host no thread counts as the main one.
             return id == 0 && !ThreadMgr::HasThread(id) && !ThreadMgr::IsMainThread();
         }},
        {"SDKManager",
         [] {
             // An adapter that also listens for focus, so a registration that slipped through
             // would be caught by the focus calls below.
             struct Focus : Qor::SDKBase, Qor::IApplicationFocus {
                 void OnApplicationFocus(bool) override { ADD_FAILURE(); }
             };
             // The second Register runs only because the first returns false, so the expected
             // result covers both overloads.
             const bool registered = SDKManager::Register<Focus>() || SDKManager::Register(std::make_shared<Focus>());
             SDKManager::SetContext(nullptr);
             SDKManager::Init(nullptr);
             SDKManager::SetRoot(nullptr);
             SDKManager::RunOnMainThread(Qor::SDKAction([](const Host::Any&) { ADD_FAILURE(); }, {}));
             Qor::SDKBase::RunOnMainThread(Qor::SDKAction([](const Host::Any&) { ADD_FAILURE(); }, {}));
             SDKManager::Update();
             SDKManager::OnApplicationFocus(true);
             SDKManager::OnApplicationPause(true);
             SDKManager::Trigger<Qor::IApplicationFocus>([](Qor::IApplicationFocus&) { ADD_FAILURE(); });
             SDKManager::Release();
             SDKManager::Reset();
             return !registered && !SDKManager::Unregister(nullptr) && !SDKManager::Get<Qor::SDKBase>() &&
                    SDKManager::GetByEvent<Qor::IApplicationFocus>().empty() && !SDKManager::Context() &&
                    !SDKManager::Root() && !SDKManager::Instances();
         }},
        {"project settings",
         [] {
             // This asset was not loaded through SerializedUtils, so unloading must leave it
             // alive; IsAlive checks that at the end.
             auto asset = std::make_shared<HostSettings>();
             SerializedUtils::Unload(asset.get());
             SerializedUtils::UnloadAll();
             return !ProjectSettings::Get<HostSettings>() && !HostSettings::Reload() &&
                    !SerializedUtils::LoadSerializedFile<HostSettings>() && Host::IsAlive(asset.get());
         }},
        {"FrameworkHooks",
         [] {
             Qor::FrameworkHooks::Install();
             return !Qor::FrameworkHooks::IsInstalled();
         }},
    };
    return calls;
}

// The components' quit handlers still reach the run's state (a last event can go out); every call
// runs while the objects are destroyed, after the framework's state has gone.
class CallsAtTheQuit : public Host::Behaviour {
public:
    // Both pointers refer to locals of the test, which must live until the host has been shut
    // down.
    std::vector<std::string>* notEmpty = nullptr;
    bool* hooksAtTheQuit = nullptr;

protected:
    void OnApplicationQuit() override { *hooksAtTheQuit = Qor::FrameworkHooks::IsInstalled(); }
    void OnDestroy() override { Run("at the end: "); }

private:
    void Run(const std::string& when) {
        for (const Call& c : CallsWithoutAHost())
            if (!c.empty()) notEmpty->push_back(when + c.name);
    }
};

TEST_F(PerHostStateTest, CallsWhileTheHostShutsDownDoNothing) {
    std::vector<std::string> notEmpty;
    bool hooksAtTheQuit = false;
    auto quitter = Create("Quitter")->AddComponent<CallsAtTheQuit>();
    quitter->notEmpty = &notEmpty;
    quitter->hooksAtTheQuit = &hooksAtTheQuit;
    Step();
    // Ending the host runs the quit handler and then OnDestroy, so both results are read only
    // after this returns.
    RestartHost();
    // The flag starts false, so a quit handler that never ran would fail here too.
    EXPECT_TRUE(hooksAtTheQuit);
    EXPECT_EQ(notEmpty, std::vector<std::string>{});
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
    EXPECT_EQ(logs().Count("", Host::LogType::Warning), 0);
}

TEST(PerHostStateWithoutAHost, CallsDoNothingAndAnswerEmpty) {
    // The calls below prove something only if no engine is left running from an earlier test.
    ASSERT_EQ(Host::Engine::Current(), nullptr);
    Host::Testing::LogCapture logs;
    logs.Attach();
    for (const Call& c : CallsWithoutAHost()) EXPECT_TRUE(c.empty()) << c.name;
    EXPECT_EQ(logs.Lines().size(), 0u);
    logs.Detach();
}

}  // namespace
}  // namespace QorPerHostTest
