// The received-message queue and its pump: the per-pass bounds, the wrapping tick, hooks that
// throw or replace each other, the debug dump and streams that no hook takes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/tests/Net/NetFixture.h"

namespace NetLayerTest {
namespace {

using Qor::NetMsgMgr;

class NetMsgMgrTest : public NetFixture {
protected:
    void QueueCount(int count) {
        for (int i = 0; i < count; ++i) NetMsgMgr::AddMsg(StreamOf({1, 0, 0, 0, static_cast<std::uint8_t>(i)}));
    }
    // A hook that counts and gives the stream back.
    NetMsgMgr::RecvHook Counting(int& count) {
        return [&count](const NetMsgMgr::Stream& stream) {
            ++count;
            Net::Common::MemoryStreamPool::Release(stream);
        };
    }
};

TEST_F(NetMsgMgrTest, PassesTakeFiftyAtMostAndAnEmptyQueueCallsNoHook) {
    int count = 0;
    NetMsgMgr::AddListener("count", Counting(count));
    NetMsgMgr::FixedUpdate();
    EXPECT_EQ(count, 0);
    QueueCount(120);
    std::vector<int> passes;
    for (int i = 0; i < 4; ++i) {
        const int before = count;
        NetMsgMgr::FixedUpdate();
        passes.push_back(count - before);
    }
    EXPECT_EQ(passes, (std::vector<int>{50, 50, 20, 0}));
    NetMsgMgr::RemoveListener("count");
}

TEST_F(NetMsgMgrTest, TheTimeBudgetRunsOnTheWrappingTick) {
    // Each message's hook moves the clock by 10 ms; the pass starts 15 ms before the wrap, so a
    // subtraction without wrapping would end it at once or never.
    std::uint32_t now = 0xFFFFFFFFu - 15;
    NetMsgMgr::SetTickSource([&now] { return now; });
    int count = 0;
    NetMsgMgr::AddListener("slow", [&](const NetMsgMgr::Stream& stream) {
        ++count;
        now += 10;
        Net::Common::MemoryStreamPool::Release(stream);
    });
    QueueCount(10);
    NetMsgMgr::FixedUpdate();
    // The clock is read before each take: at 0, 10 and 20 ms it takes, at 30 the pass ends.
    EXPECT_EQ(count, 3);
    NetMsgMgr::FixedUpdate();
    EXPECT_EQ(count, 6);
    NetMsgMgr::RemoveListener("slow");
    NetMsgMgr::Clear();
}

TEST_F(NetMsgMgrTest, HooksThatTurnSlowTakeAtMostTwoMessagesPastTheBudget) {
    // Quick messages first, so that the clock is read only every few takes, then each takes 30 ms:
    // the first slow one is within the budget, and the pass ends two takes later at most.
    for (const int quick : {0, 1, 2, 3, 4, 5, 9}) {
        std::uint32_t now = 500;
        NetMsgMgr::SetTickSource([&now] { return now; });
        int count = 0;
        NetMsgMgr::AddListener("turning", [&](const NetMsgMgr::Stream& stream) {
            if (++count > quick) now += 30;
            Net::Common::MemoryStreamPool::Release(stream);
        });
        QueueCount(20);
        NetMsgMgr::FixedUpdate();
        EXPECT_GE(count, quick + 1) << quick;
        EXPECT_LE(count, quick + 3) << quick;
        NetMsgMgr::RemoveListener("turning");
        NetMsgMgr::Clear();
    }
    NetMsgMgr::SetTickSource({});
}

TEST_F(NetMsgMgrTest, MessagesAPassHadNoTimeForComeFirstInTheNextBeforeLaterOnes) {
    // Each message's hook takes 10 ms: a pass gives three, and the ones it had no time for stay
    // ahead of what arrives after it.
    std::uint32_t now = 1000;
    NetMsgMgr::SetTickSource([&now] { return now; });
    std::vector<int> order;
    NetMsgMgr::AddListener("slow", [&](const NetMsgMgr::Stream& stream) {
        order.push_back(stream->Data()[4]);
        now += 10;
        Net::Common::MemoryStreamPool::Release(stream);
    });
    QueueCount(5);
    NetMsgMgr::FixedUpdate();
    NetMsgMgr::AddMsg(StreamOf({1, 0, 0, 0, 9}));
    EXPECT_EQ(NetMsgMgr::QueuedCount(), 3u);
    NetMsgMgr::FixedUpdate();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 9}));
    NetMsgMgr::RemoveListener("slow");
    NetMsgMgr::SetTickSource({});
}

TEST_F(NetMsgMgrTest, AThrowingHookIsLoggedPerMessageAndTheOthersStillRun) {
    int count = 0;
    NetMsgMgr::AddListener("bad", [](const NetMsgMgr::Stream&) { throw std::runtime_error("boom"); });
    NetMsgMgr::AddListener("good", Counting(count));
    QueueCount(3);
    NetMsgMgr::FixedUpdate();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(logs().Count("[NetMgsMgr] Msg 回调异常，hook = bad\n, error = boom", Host::LogType::Error), 3);
    NetMsgMgr::RemoveListener("bad");
    NetMsgMgr::RemoveListener("good");
}

TEST_F(NetMsgMgrTest, ASecondHookUnderOneNameReplacesTheFirst) {
    int first = 0, second = 0;
    NetMsgMgr::AddListener("hook", Counting(first));
    NetMsgMgr::AddListener("hook", Counting(second));
    QueueCount(2);
    NetMsgMgr::FixedUpdate();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    NetMsgMgr::RemoveListener("hook");
}

TEST_F(NetMsgMgrTest, AHookMayRemoveOrReplaceItselfWhileItRuns) {
    // Each reads what it holds after its own removal: a hook outlives the call that removes it.
    for (const bool replace : {false, true}) {
        std::vector<std::string> calls;
        const std::string held(40, replace ? 'r' : 'd');
        NetMsgMgr::AddListener("self", [&calls, held, replace](const NetMsgMgr::Stream& stream) {
            if (replace)
                NetMsgMgr::AddListener("self", [&calls](const NetMsgMgr::Stream& again) {
                    calls.push_back("again");
                    Net::Common::MemoryStreamPool::Release(again);
                });
            else
                NetMsgMgr::RemoveListener("self");
            calls.push_back(held);
            Net::Common::MemoryStreamPool::Release(stream);
        });
        QueueCount(2);
        NetMsgMgr::FixedUpdate();
        const std::vector<std::string> expected =
            replace ? std::vector<std::string>{held, "again"} : std::vector<std::string>{held};
        EXPECT_EQ(calls, expected);
        NetMsgMgr::RemoveListener("self");
        NetMsgMgr::Clear();
    }
}

TEST_F(NetMsgMgrTest, TheDebugDumpShowsTheIdAndTheBytes) {
    NetMsgMgr::SetDebugMsg(true);
    NetMsgMgr::AddMsg(StreamOf({0x01, 0x00, 0x00, 0x00, 0xFF}));
    EXPECT_TRUE(logs().Contains("---------- Receive new msg ----------\n\nMsgID = 1\nBuff = \n[01, 00, 00, 00, FF]\n"));
    NetMsgMgr::Clear();
}

TEST_F(NetMsgMgrTest, AStreamNoHookTakesGoesBackToThePool) {
    auto stream = StreamOf({1, 2, 3, 4});
    NetMsgMgr::AddMsg(stream);
    NetMsgMgr::FixedUpdate();
    EXPECT_TRUE(stream->IsIdle());
}

TEST_F(NetMsgMgrTest, AFullQueueRefusesWithAnErrorLine) {
    NetMsgMgr::SetMaxQueueCount(2);
    QueueCount(2);
    auto refused = StreamOf({9, 9, 9, 9});
    EXPECT_FALSE(NetMsgMgr::AddMsg(refused));
    EXPECT_TRUE(refused->IsIdle());
    EXPECT_TRUE(logs().Contains("[NetMsgMgr] received-message queue full at 2 messages", Host::LogType::Error));
    EXPECT_EQ(NetMsgMgr::QueuedCount(), 2u);
    NetMsgMgr::Clear();
}

}  // namespace
}  // namespace NetLayerTest
