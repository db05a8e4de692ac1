// The generic Android listener objects: what reaches their callbacks, on which thread, and when.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace {

using Platform::Android::AndroidThread;

// Both tests feed answers through the Android thread and collect what the callbacks receive in one
// list, so the order of its entries is the order of delivery.
class AndroidNativeProxiesTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_NE(Vyn::V3SDKManager::Instance(), nullptr);
    }
    // The Android thread stops before the base fixture tears down, so no proxy call can still be
    // running while the host goes away.
    void TearDown() override {
        AndroidThread::Stop();
        HostFixture::TearDown();
    }
    // The Android side answering on its thread.
    static void Answer(std::shared_ptr<Platform::Android::JavaProxy> proxy, const std::string& method,
                       std::vector<Platform::Android::Value> args) {
        // The call is handed over and then waited for. On return a direct proxy has already run
        // its callback, while a queued one has only stored its answer for the next pump.
        AndroidThread::CallProxy(std::move(proxy), method, std::move(args));
        AndroidThread::WaitUntilIdle();
    }
    std::vector<std::string> got;
};

TEST_F(AndroidNativeProxiesTest, QueuedProxiesAnswerInOrderAtThePumpToTheCallbackSetThen) {
    struct Case {
        std::shared_ptr<Platform::Android::JavaProxy> proxy;
        std::string method;
    };
    auto first = std::make_shared<Vyn::AndroidNativeCallback>();
    auto second = std::make_shared<Vyn::AndroidNativeSDKCallback>();
    // Both queued types go through the same steps. The case holds its proxy as the base type, so
    // the casts below find the type whose SetCallback is to be called.
    for (const auto& [proxy, method] : {Case{first, "OnAndroidNativeCallback"}, Case{second, "onSdkFinish"}}) {
        got.clear();
        const auto record = [this](const std::string& who) {
            // Each entry starts with the tag of the callback that wrote it, as in "new true 2001
            // failed d1", which shows whether the old or the new callback got the answer.
            return [this, who](bool ok, std::int32_t code, const std::string& msg, std::string data) {
                EXPECT_TRUE(Host::Threads::IsMainThread());
                got.push_back(who + (ok ? " true " : " false ") + std::to_string(code) + " " + msg + " " + data);
            };
        };
        if (auto* p = dynamic_cast<Vyn::AndroidNativeCallback*>(proxy.get())) p->SetCallback(record("old"));
        if (auto* p = dynamic_cast<Vyn::AndroidNativeSDKCallback*>(proxy.get())) p->SetCallback(record("old"));
        // A failure code still arrives with the first argument true.
        Answer(proxy, method, {std::int32_t{2001}, std::string("failed"), std::string("d1")});
        // A null third argument reaches the callback as an empty string, hence the trailing space
        // in the expected "new true 0 ok ".
        Answer(proxy, method, {std::int32_t{0}, std::string("ok"), Platform::Android::Value{}});
        EXPECT_TRUE(got.empty()) << method;
        // The callback is swapped after both answers have arrived but before the pump. Both
        // entries must carry "new", so the callback is looked up at delivery and not captured on
        // arrival.
        if (auto* p = dynamic_cast<Vyn::AndroidNativeCallback*>(proxy.get())) p->SetCallback(record("new"));
        if (auto* p = dynamic_cast<Vyn::AndroidNativeSDKCallback*>(proxy.get())) p->SetCallback(record("new"));
        // A single update delivers both waiting answers, in the order they came.
        Vyn::VynThreadMgr::FixedUpdate();
        EXPECT_EQ(got, (std::vector<std::string>{"new true 2001 failed d1", "new true 0 ok "})) << method;
    }
}

TEST_F(AndroidNativeProxiesTest, DirectProxiesAnswerOnTheAndroidThread) {
    struct Listener : Vyn::OnAndroidNativeSDKFinish {
        std::vector<std::string>* seen;
        explicit Listener(std::vector<std::string>* s) : seen(s) {}
        // The override runs before the callback set on the same object, so "parsed -1 bad"
        // precedes "true -1 x".
        void OnNativeSdkFinish(int code, const std::string& message, const std::string&) override {
            seen->push_back("parsed " + std::to_string(code) + " " + message);
        }
    };
    // Atomic because the callbacks raise it on the Android thread while the test thread reads it.
    std::atomic<int> offAndroid{0};
    auto finish = std::make_shared<Listener>(&got);
    finish->SetCallback([&](bool ok, std::int32_t code, const std::string&, std::string data) {
        if (Host::Threads::CurrentId() != AndroidThread::Id()) ++offAndroid;
        got.push_back(std::string(ok ? "true " : "false ") + std::to_string(code) + " " + data);
    });
    Answer(finish, "onSdkFinish", {std::int32_t{-1}, std::string("bad"), std::string("x")});
    auto change = std::make_shared<Vyn::OnAndroidNativeChange>([&](std::string data) {
        if (Host::Threads::CurrentId() != AndroidThread::Id()) ++offAndroid;
        got.push_back("changed " + data);
    });
    Answer(change, "onSdkChanged", {std::string("token-1")});
    Answer(change, "onSdkChanged", {std::string("token-2")});
    // No FixedUpdate is called in this test, so these entries can't have depended on the pump.
    EXPECT_EQ(got, (std::vector<std::string>{"parsed -1 bad", "true -1 x", "changed token-1", "changed token-2"}));
    EXPECT_EQ(offAndroid.load(), 0);
    // Without a callback the answer is swallowed.
    auto silent = std::make_shared<Vyn::OnAndroidNativeChange>();
    Answer(silent, "onSdkChanged", {std::string("t")});
    EXPECT_EQ(got.size(), 4u);
}

}  // namespace
