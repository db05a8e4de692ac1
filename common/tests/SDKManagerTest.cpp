/*
 * Drives the static adapter registry: registration, ordered start, look-up by interface, and
 * delivery of context, focus and pause changes. The recording adapters append to one list through
 * a global pointer, so a test reads the order of calls from it. Tests that start the manager
 * register their adapters first, since Init creates the root object and runs over what is
 * registered. The registry ends with its host engine, which keeps tests apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/SDK/SDKBehaviour.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "common/testing/QorLoopFixture.h"

namespace {

using Qor::SDKManager;

// Points at the running test's list from SetUp to TearDown and is null otherwise. The adapters use
// it unchecked, so they may only be called in between.
std::vector<std::string>* g_calls = nullptr;

struct Ranked : Qor::SDKBase {
    Ranked(int order, std::string label) : order_(order), label_(std::move(label)) {}
    int Order() const override { return order_; }
    std::string Name() const override { return label_; }
    void Init(const std::shared_ptr<Qor::ISDKContext>&) override {
        // Logged as well as recorded, so that the start can be placed relative to the manager's
        // own log lines.
        Host::Log::Info("init " + label_);
        g_calls->push_back("init " + label_);
    }
    int order_;
    std::string label_;
};

// Keeps the inherited Init, so its start leaves no entry in the list; only the three events do.
struct Watcher : Qor::SDKBase, Qor::IApplicationFocus, Qor::IApplicationPause, Qor::ISDKContextChanged {
    void OnApplicationFocus(bool f) override { g_calls->push_back(std::string("focus ") + (f ? "1" : "0")); }
    void OnApplicationPause(bool p) override { g_calls->push_back(std::string("pause ") + (p ? "1" : "0")); }
    void OnContextChanged(const std::shared_ptr<Qor::ISDKContext>&) override { g_calls->push_back("context"); }
};

struct Context : Qor::ISDKContext {
    bool Debug() const override { return true; }
};

class SDKManagerTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        // The host goes down first, while the pointer is still set, so an adapter called during
        // shutdown would still find a list.
        QorLoopFixture::TearDown();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
};

TEST_F(SDKManagerTest, AdaptersStartInAscendingOrderWithStableTiesOnThePersistentRoot) {
    SDKManager::Register(std::make_shared<Ranked>(5, "five"));
    SDKManager::Register(std::make_shared<Ranked>(-1, "minus"));
    SDKManager::Register(std::make_shared<Ranked>(0, "zeroA"));
    SDKManager::Register(std::make_shared<Ranked>(0, "zeroB"));
    // Registering alone makes no root; Init does.
    EXPECT_EQ(SDKManager::Root(), nullptr);
    logs().Clear();
    SDKManager::Init(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"init minus", "init zeroA", "init zeroB", "init five"}));
    // Each start is preceded by its line, which names the type rather than Name().
    std::vector<std::string> lines;
    // Keeps only the manager's and the adapters' lines, so other log output cannot disturb the
    // comparison.
    for (const std::string& m : logs().Messages(Host::LogType::Log))
        if (m.rfind("[SDKManager]", 0) == 0 || m.rfind("init ", 0) == 0) lines.push_back(m);
    const std::string started = "[SDKManager] Initialize SDK: Ranked";
    EXPECT_EQ(lines, (std::vector<std::string>{started, "init minus", started, "init zeroA", started, "init zeroB",
                                               started, "init five"}));

    Host::GameObject* root = SDKManager::Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "SDKRoot");
    EXPECT_NE(root->GetComponent<Qor::SDKBehaviour>(), nullptr);
    EXPECT_EQ(root->scene()->name(), "DontDestroyOnLoad");

    calls.clear();
    SDKManager::Init(nullptr);  // no guard: the same root, every adapter started again
    EXPECT_EQ(SDKManager::Root(), root);
    EXPECT_EQ(calls.size(), 4u);
}

// Order 1 falls between the "early" adapter at 0 and the "late" one at 2, so the throw comes
// midway through the start.
struct Failing : Qor::SDKBase {
    int Order() const override { return 1; }
    void Init(const std::shared_ptr<Qor::ISDKContext>&) override { throw std::runtime_error("no key"); }
};

TEST_F(SDKManagerTest, AFailingStartLeavesTheAdaptersAfterItUnstarted) {
    SDKManager::Register(std::make_shared<Ranked>(2, "late"));
    SDKManager::Register(std::make_shared<Failing>());
    SDKManager::Register(std::make_shared<Ranked>(0, "early"));
    EXPECT_EQ(logs().Count("Register SDK: [Failing]", Host::LogType::Log), 1);  // Name defaults to the type
    // The exception passes out of Init to the caller. The adapter already started is not recorded
    // again, and the one behind the failure is never reached.
    EXPECT_THROW(SDKManager::Init(nullptr), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"init early"}));
    EXPECT_EQ(logs().Count("[SDKManager] Initialize SDK: Failing", Host::LogType::Log), 1);
}

TEST_F(SDKManagerTest, DuplicatesAreDecidedByIdentity) {
    auto one = std::make_shared<Ranked>(0, "one");
    EXPECT_TRUE(SDKManager::Register(one));
    EXPECT_FALSE(SDKManager::Register(one));
    EXPECT_TRUE(SDKManager::Register(std::make_shared<Ranked>(0, "one")));  // same class, another object
    // Three lines for two stored adapters: the refused attempt writes the register line too,
    // followed by its error.
    EXPECT_EQ(logs().Count("Register SDK: [one]", Host::LogType::Log), 3);
    EXPECT_EQ(logs().Count("SDK instance: [one] already registered", Host::LogType::Error), 1);
    EXPECT_EQ(SDKManager::Instances()->size(), 2u);
    EXPECT_TRUE(SDKManager::Unregister(one.get()));
    EXPECT_FALSE(SDKManager::Unregister(one.get()));
}

TEST_F(SDKManagerTest, LookUpsAndEventsReachTheAdaptersThatImplementThem) {
    EXPECT_EQ(SDKManager::Get<Qor::SDKBase>(), nullptr);
    EXPECT_TRUE(SDKManager::GetByEvent<Qor::IApplicationFocus>().empty());
    SDKManager::Register(std::make_shared<Ranked>(0, "plain"));
    auto first = std::make_shared<Watcher>();
    SDKManager::Register(first);
    SDKManager::Register(std::make_shared<Watcher>());
    // The plain adapter was registered earlier but lacks the interface, so it is passed over and
    // the first match is returned.
    EXPECT_EQ(SDKManager::Get<Qor::IApplicationPause>(), first.get());
    EXPECT_EQ(SDKManager::GetByEvent<Qor::ISDKContextChanged>().size(), 2u);

    auto context = std::make_shared<Context>();
    SDKManager::Init(context);
    // Both watchers hear of the context before the plain adapter starts, although it was
    // registered first.
    EXPECT_EQ(calls, (std::vector<std::string>{"context", "context", "init plain"}));
    calls.clear();
    // Contexts are compared by identity, so passing the current object again is silent.
    SDKManager::SetContext(context);  // the same object: no announcement
    EXPECT_TRUE(calls.empty());

    engine().SetFocused(false);
    engine().SetPaused(true);
    // Each change reaches both watchers before the next one is raised.
    EXPECT_EQ(calls, (std::vector<std::string>{"focus 0", "focus 0", "pause 1", "pause 1"}));
}

TEST_F(SDKManagerTest, TheRegistryDoesNotOutliveItsEngine) {
    SDKManager::Register(std::make_shared<Ranked>(0, "old"));
    SDKManager::Init(nullptr);
    RestartHost();
    // After the restart the list itself is null, not empty, so callers must check the pointer
    // before using it.
    EXPECT_EQ(SDKManager::Instances(), nullptr);
    EXPECT_EQ(SDKManager::Root(), nullptr);
}

}  // namespace
