// Message dispatch: ids and the wire layout, registration and the handlers' order, the cache of
// messages without handler (end-of-frame passes, overflow, age), bad received bytes; and request
// and acknowledge pairing on top of it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Runtime/Net/MsgProcessing.h"
#include "core/tests/Net/NetFixture.h"

namespace NetLayerTest {
namespace {

using brask::nettest::AckB;
using brask::nettest::AckD;
using brask::nettest::Note;
using brask::nettest::Other;
using brask::nettest::ReqA;
using brask::nettest::ReqC;
using Qor::MessageMgr;
using Qor::MsgProcessing;
using Qor::MsgRegistry;

class MessageMgrTest : public NetFixture {
protected:
    // The fixture's own set-up comes first; TearDown undoes the two in the reverse order.
    void SetUp() override {
        NetFixture::SetUp();
        MessageMgr::Init();
    }
    // The message manager's state is static, so handlers and cached messages would otherwise carry
    // over into the next test.
    void TearDown() override {
        MessageMgr::Restart();
        MessageMgr::ClearMsgCaChe();
        NetFixture::TearDown();
    }
    // Received and pumped as from the network.
    void Pump(const google::protobuf::Message& message) {
        // Receive only queues the message; the FixedUpdate that follows takes it out and
        // dispatches it.
        Receive(message);
        Qor::NetMsgMgr::FixedUpdate();
    }
    static Note NoteOf(int n) {
        Note note;
        note.set_n(n);
        return note;
    }
    static AckB AckOf(int n) {
        AckB ack;
        ack.set_n(n);
        return ack;
    }
    // Only the addresses matter: they tell two listeners apart. The values are never read.
    int listenerA = 0, listenerB = 0;
};

TEST_F(MessageMgrTest, IdsAreTheWrappingHashOfTheShortName) {
    // Both values fit a hash that multiplies by 131 and adds the next character: 97 * 131 * 131 +
    // 98 * 131 + 99 = 1677554. For "abcde" the same steps give 28788517395, which wraps at 32 bits
    // to 3018713619.
    EXPECT_EQ(MsgRegistry::HashName("abc"), 1677554u);
    EXPECT_EQ(MsgRegistry::HashName("abcde"), 3018713619u);
    brask::nettest::abc message;
    message.set_v(1);
    const Host::Bytes bytes = BytesOf(message);
    // The id 1677554 is 0x001998F2, written low byte first as F2 98 19 00. The protobuf body
    // follows: 08 is the tag of field 1 as a varint, and 01 its value.
    EXPECT_EQ(bytes, (Host::Bytes{0xF2, 0x98, 0x19, 0x00, 0x08, 0x01}));
    EXPECT_EQ(MsgRegistry::GetId("abcde"), 3018713619u);
}

TEST_F(MessageMgrTest, AShortNameWhoseIdIsTakenIsRefused) {
    // Registering the test file's descriptor returns false because two of its message names hash
    // to the same id. The name that already holds the id keeps it.
    EXPECT_FALSE(MsgRegistry::Register(brask::nettest::abc::descriptor()->file()));
    EXPECT_TRUE(
        logs().Contains("[MsgRegistry] brask.nettest.ClashmmOQP refused: its id 604278585 is taken by "
                        "brask.nettest.ClashPWPol",
                        Host::LogType::Error));
    // A refused name has no id at all, so both the lookup and a send of that type throw instead of
    // using the other message's id.
    EXPECT_THROW(MsgRegistry::GetId("ClashmmOQP"), std::out_of_range);
    brask::nettest::ClashmmOQP refused;
    EXPECT_THROW(MessageMgr::Send(refused), std::out_of_range);
}

TEST_F(MessageMgrTest, AMessageWithoutHandlerIsDeliveredAtTheEndOfTheFrameItsFirstHandlerRegisters) {
    Pump(NoteOf(7));
    EXPECT_EQ(MessageMgr::CachedCount(), 1);
    std::vector<int> got;
    MessageMgr::RegisterMsg<Note>(&listenerA, [&](const Note& note) { got.push_back(note.n()); });
    // Registration does not call the handler itself. The cached message waits for the pass at the
    // end of the frame, so the registering code finishes first.
    EXPECT_TRUE(got.empty());
    Step();
    EXPECT_EQ(got, (std::vector<int>{7}));
    EXPECT_TRUE(logs().Contains("DispatchCachedMsg brask.nettest.Note."));
    EXPECT_EQ(MessageMgr::CachedCount(), 0);
    // With a handler, at once.
    Pump(NoteOf(8));
    EXPECT_EQ(got, (std::vector<int>{7, 8}));
}

TEST_F(MessageMgrTest, TheCacheOverflowsAtIndexZeroAndDropsWhatIsSixtySecondsOld) {
    // Notes 0 to 299 fill the cache to its limit of 300. Other then replaces the note at index 0,
    // and AckD replaces Other at that same index, which leaves 299 notes and one AckD.
    for (int i = 0; i < 300; ++i) MessageMgr::HandleMessage(std::make_unique<Note>(NoteOf(i)));
    MessageMgr::HandleMessage(std::make_unique<Other>());
    MessageMgr::HandleMessage(std::make_unique<AckD>());
    EXPECT_EQ(MessageMgr::CachedCount(), 300);
    EXPECT_EQ(MessageMgr::CachedName(0), "brask.nettest.AckD");
    EXPECT_EQ(logs().Count("[MessageMgr] 消息队列已满，出现了覆盖老的没分发的消息的情况 dropedMsg:brask.nettest.Note "
                           "addedMsg:brask.nettest.Other",
                           Host::LogType::Error),
              1);
    EXPECT_TRUE(logs().Contains("dropedMsg:brask.nettest.Other addedMsg:brask.nettest.AckD"));

    // Nothing runs a pass before a registration, however old the messages are.
    StepSeconds(61);
    EXPECT_EQ(MessageMgr::CachedCount(), 300);
    int delivered = 0;
    MessageMgr::RegisterMsg<Note>(&listenerA, [&](const Note&) { ++delivered; });
    Step();
    // Age wins over the new handler: the pass drops the old notes instead of delivering them.
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(MessageMgr::CachedCount(), 0);
    // 299 and not 300, since the first note had already been overwritten. The AckD is dropped in
    // the same pass but logged under its own name.
    EXPECT_EQ(logs().Count("DropMsg：brask.nettest.Note", Host::LogType::Error), 299);
}

TEST_F(MessageMgrTest, OneHandlerPerListenerAtTheEndAndAThrowingHandlerLetsTheNextRun) {
    std::vector<std::string> calls;
    MessageMgr::RegisterMsg<Note>(&listenerA, [&](const Note&) { calls.push_back("A1"); });
    MessageMgr::RegisterMsg<Note>(&listenerB, [&](const Note&) {
        calls.push_back("B");
        // The exception is caught and logged per handler, so A2, which comes after B, still gets
        // the message.
        throw std::runtime_error("bad note");
    });
    // A second registration by the same listener for the same type replaces the first and goes to
    // the end of the list. The order is therefore B, A2, and A1 is never called.
    MessageMgr::RegisterMsg<Note>(&listenerA, [&](const Note&) { calls.push_back("A2"); });
    Pump(NoteOf(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A2"}));
    EXPECT_TRUE(logs().Contains("MsgName:brask.nettest.Note .bad note.", Host::LogType::Error));

    // Emptied by removal, the type is cached again; a new handler receives it.
    MessageMgr::UnregisterMsg(&listenerA);
    MessageMgr::UnregisterMsg("brask.nettest.Note", &listenerB);
    Pump(NoteOf(2));
    EXPECT_EQ(MessageMgr::CachedCount(), 1);
    // An unknown name is only logged, as is a null listener below; neither call throws.
    MessageMgr::UnregisterMsg("brask.nettest.Nothing", &listenerA);
    EXPECT_TRUE(logs().Contains("[MessageMgr] Unregister Message 'brask.nettest.Nothing' handle not found"));
    MessageMgr::RegisterMsg<Note>(nullptr, [](const Note&) {});
    EXPECT_TRUE(logs().Contains("MessageMgr.RegisterMsg Failed, Check Params [listener or hook], May be NULL."));
}

TEST_F(MessageMgrTest, AHandlerMayRemoveOrReplaceItselfWhileItRuns) {
    // Each reads what it holds after its own removal: a callback outlives the call that removes it.
    std::vector<std::string> calls;
    // Forty characters are more than std::string usually stores inline, so each captured copy owns
    // heap memory. Reading it after the callback had been destroyed would touch freed memory
    // instead of passing by luck.
    const std::string a(40, 'a'), b(40, 'b');
    MessageMgr::RegisterMsg<Note>(&listenerA, [this, &calls, a](const Note&) {
        MessageMgr::UnregisterMsg(&listenerA);
        calls.push_back(a);
    });
    MessageMgr::RegisterMsg<Note>(&listenerB, [this, &calls, b](const Note&) {
        // Takes the place of the running callback. The new one lands where the pass has already
        // been, so it is first called by the third note.
        MessageMgr::RegisterMsg<Note>(&listenerB, [&calls](const Note&) { calls.push_back("again"); });
        calls.push_back(b);
    });
    // The first removal moves the second handler to the place already run: it waits for the next.
    for (int n = 1; n <= 3; ++n) Pump(NoteOf(n));
    // Note 1 runs the first handler, which leaves; note 2 runs the second, which replaces itself;
    // note 3 runs the replacement.
    EXPECT_EQ(calls, (std::vector<std::string>{a, b, "again"}));
}

TEST_F(MessageMgrTest, BadReceivedBytesAreDroppedAndNeverDispatched) {
    int delivered = 0;
    MessageMgr::RegisterMsg<AckB>(&listenerA, [&](const AckB&) { ++delivered; });
    // Lets the cache pass asked for by the registration run now, so that the counts below come
    // from the bad bytes alone.
    Step();
    // The value 300 needs two varint bytes, AC 02. Without the last one, AC still announces a
    // following byte, so the body ends in the middle of a number.
    Host::Bytes truncated = BytesOf(AckOf(300));
    truncated.pop_back();
    const std::vector<Host::Bytes> cases = {
        {0xF2, 0x98},                                                    // shorter than an id
        {0xEF, 0xBE, 0xAD, 0xDE, 0x08},                                  // an id outside the catalogue
        truncated,                                                       // a body cut short
        {truncated[0], truncated[1], truncated[2], truncated[3], 0xFF},  // a body that is junk
    };
    for (const auto& bytes : cases) {
        auto stream = StreamOf(bytes);
        Qor::NetMsgMgr::AddMsg(stream);
        Qor::NetMsgMgr::FixedUpdate();
        // The stream must return to the pool on the failing paths too; otherwise each bad message
        // would keep one for good.
        EXPECT_TRUE(stream->IsIdle());
    }
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(MessageMgr::CachedCount(), 0);
    // Exactly one error for each of the four cases.
    EXPECT_EQ(logs().Count("[MessageMgr] Runtime Error: ", Host::LogType::Error), 4);
}

TEST_F(MessageMgrTest, EachReceivedMessageHoldsOnlyItsOwnFieldsWhateverCameBefore) {
    // Of one type and of others in turn, with fields left out and a body that does not parse in
    // between: no handler sees a field of an earlier message, nor the one that did not parse.
    std::vector<std::string> seen;
    MessageMgr::RegisterMsg<AckB>(
        &listenerA, [&](const AckB& ack) { seen.push_back("ack " + std::to_string(ack.n()) + " " + ack.text()); });
    MessageMgr::RegisterMsg<Note>(&listenerA,
                                  [&](const Note& note) { seen.push_back("note " + std::to_string(note.n())); });
    Step();
    AckB full = AckOf(1);
    full.set_text("hello");
    AckB textOnly;
    textOnly.set_text("x");
    // Four bytes keep just the id of a valid AckB. The 0xFF after it announces a further byte that
    // never comes, so the type is found but its body does not parse.
    Host::Bytes junk = BytesOf(AckOf(300));
    junk.resize(4);
    junk.push_back(0xFF);
    Receive(full);
    Receive(AckOf(2));
    Receive(NoteOf(3));
    Receive(textOnly);
    Qor::NetMsgMgr::AddMsg(StreamOf(junk));
    Receive(AckOf(4));
    Receive(NoteOf(0));
    // All seven entries are dispatched by this one call, so messages of the same type follow each
    // other closely and leftovers would show.
    Qor::NetMsgMgr::FixedUpdate();
    // The gaps are the point: "ack 2 " has no text left from "hello", "ack 0 x" has no number left
    // from 2, and "note 0" does not repeat 3. The junk between "ack 0 x" and "ack 4 " adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"ack 1 hello", "ack 2 ", "note 3", "ack 0 x", "ack 4 ", "note 0"}));
    EXPECT_EQ(logs().Count("[MessageMgr] Runtime Error: ", Host::LogType::Error), 1);
}

TEST_F(MessageMgrTest, AHandlerThatPumpsAgainKeepsItsOwnMessageAndOrder) {
    // The handler of the first note pumps the queue again, where two more notes of its type wait:
    // they are dispatched inside it, in order, and the message it holds is still its own after.
    std::vector<std::string> seen;
    // The "out" entry reads the number again after the nested pump. If the inner dispatch parsed
    // into the same object, the outer handler would report 3 there instead of 1.
    MessageMgr::RegisterMsg<Note>(&listenerA, [&](const Note& note) {
        seen.push_back("in " + std::to_string(note.n()));
        if (note.n() == 1) {
            Receive(NoteOf(2));
            Receive(NoteOf(3));
            // Runs inside the dispatch of note 1, so notes 2 and 3 are handled completely before
            // note 1's handler goes on.
            Qor::NetMsgMgr::FixedUpdate();
        }
        seen.push_back("out " + std::to_string(note.n()));
    });
    Step();
    Pump(NoteOf(0));  // the type's message of the last dispatch is there to be parsed into
    seen.clear();
    Pump(NoteOf(1));
    Pump(NoteOf(4));
    EXPECT_EQ(seen, (std::vector<std::string>{"in 1", "in 2", "out 2", "in 3", "out 3", "out 1", "in 4", "out 4"}));
    // The nested pump emptied the queue, and the outer one found nothing left to handle a second
    // time.
    EXPECT_EQ(Qor::NetMsgMgr::QueuedCount(), 0u);
}
TEST_F(MessageMgrTest, ACachePassThatThrowsStillLetsTheNextOneRun) {
    // Cached, as no handler exists yet; it is the message the first pass works on.
    MessageMgr::HandleMessage(std::make_unique<Note>(NoteOf(1)));
    MessageMgr::SetEnableMessageLog(true);
    bool throwOnce = true;
    MessageMgr::SetLogMessageFilter([&](const google::protobuf::Message&) {
        // std::exchange clears the flag as it reads it, so the filter throws on its first call
        // only and accepts everything afterwards.
        if (std::exchange(throwOnce, false)) throw std::runtime_error("filter failed");
        return true;
    });
    int delivered = 0;
    MessageMgr::RegisterMsg<Note>(&listenerA, [&](const Note&) { ++delivered; });
    Step();
    EXPECT_EQ(delivered, 0);
    MessageMgr::HandleMessage(std::make_unique<Note>(NoteOf(2)));  // delivered at once
    // Registering a handler for another type asks for a second pass; the first one, ended by the
    // exception, must not block it.
    MessageMgr::RegisterMsg<Other>(&listenerA, [](const Other&) {});
    Step();
    // The one delivery is note 2. Note 1, whose pass threw, is not delivered by the later pass.
    EXPECT_EQ(delivered, 1);
    // The filter refers to `throwOnce`, a local of this test, so it is taken out before that
    // variable goes away.
    MessageMgr::SetLogMessageFilter({});
}

TEST_F(MessageMgrTest, AGatewayDisconnectEmptiesTheCache) {
    MessageMgr::HandleMessage(std::make_unique<Note>(NoteOf(1)));
    // Raises the event by hand, so no real connection is needed to see the cache react.
    Qor::GameServer::OnGatewayDisconnect().Raise(Host::SocketError::Disconnecting);
    EXPECT_EQ(MessageMgr::CachedCount(), 0);
    // The cache is emptied, not switched off: the next message without handler is kept again.
    MessageMgr::HandleMessage(std::make_unique<Note>(NoteOf(2)));
    EXPECT_EQ(MessageMgr::CachedCount(), 1);
}

TEST_F(MessageMgrTest, SendingWithoutConnectionFailsOnceAndStillReportsItsTime) {
    int failed = 0;
    std::vector<float> sent;
    Qor::GameServer::MessageSendFailed().Add(this, [&](const google::protobuf::Message& m) {
        EXPECT_EQ(m.GetDescriptor()->name(), "Note");
        ++failed;
    });
    MessageMgr::MessageSent().Add(this, [&](float seconds) { sent.push_back(seconds); });
    // Without a connection the send raises the failure event and then still reports a duration,
    // which may be zero but not negative.
    MessageMgr::Send(NoteOf(1));
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GE(sent[0], 0.0f);
    EXPECT_EQ(logs().Count("Failed to send message: server not connected.", Host::LogType::Error), 1);

    // Before GameServer.Init a connect answers at once as failed.
    std::vector<int> calls;
    // The callback runs inside Connect, so the result is checked without a step.
    Qor::GameServer::Connect("127.0.0.1", 1, [&](Host::SocketError code) { calls.push_back(static_cast<int>(code)); });
    EXPECT_EQ(calls, (std::vector<int>{10057}));
}

// Pairing

TEST_F(MessageMgrTest, WaitsAreCalledOnceByTheNextAcknowledge) {
    // Waits belong to the request object itself and not only to its type, so each object is passed
    // by name throughout.
    ReqA a;
    ReqC c;
    std::vector<std::string> calls;
    // The tag is captured by value because it is gone when this helper returns; `calls` lives in
    // the test and is captured by reference.
    auto record = [&calls](std::string tag) {
        return std::function<void(const AckB&)>(
            [&calls, tag](const AckB& ack) { calls.push_back(tag + std::to_string(ack.n())); });
    };
    MsgProcessing::Wait<AckB>(a, record("a1:"));
    MsgProcessing::Wait<AckB>(a, record("a2:"));
    MsgProcessing::Wait<AckB>(c, record("c:"));
    Step();
    Pump(AckOf(1));
    // The first acknowledge has used up all three callbacks, so this one adds nothing to the list.
    Pump(AckOf(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1:1", "a2:1", "c:1"}));
    // Being called does not end a wait's registration: the request counts as waiting until
    // UnregisterWait, which is therefore called before the local objects go away.
    EXPECT_TRUE(MsgProcessing::IsWaiting(a));
    MsgProcessing::UnregisterWait(a);
    EXPECT_FALSE(MsgProcessing::IsWaiting(a));
    MsgProcessing::UnregisterWait(c);
}

TEST_F(MessageMgrTest, ACachedAcknowledgeCompletesTheFirstWaitAtTheFrameEnd) {
    Pump(AckOf(5));
    // Half of the sixty-second age limit, so the cached acknowledge is still there for the wait.
    StepSeconds(30);
    ReqA a;
    int got = 0;
    // Waiting registers a handler for AckB, which makes the end-of-frame pass deliver the cached
    // one. The value is still 0 before that step and 5 after it.
    MsgProcessing::Wait<AckB>(a, [&](const AckB& ack) { got = ack.n(); });
    EXPECT_EQ(got, 0);
    Step();
    EXPECT_EQ(got, 5);
    MsgProcessing::UnregisterWait(a);
}

TEST_F(MessageMgrTest, ASecondAcknowledgeTypeThrowsAndANewRequestObjectIsReported) {
    ReqA a;
    int got = 0;
    MsgProcessing::Wait<AckB>(a, [&](const AckB& ack) { got = ack.n(); });
    try {
        // `a` is already paired with AckB, so asking for AckD throws, and the exact text is
        // checked.
        MsgProcessing::Wait<AckD>(a, [](const AckD&) {});
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[MessageMgr] 不允许一个req消息监听多个ack");
    }
    // The awaitable form reports the same refusal through a faulted task instead of throwing at
    // the caller.
    auto failed = MsgProcessing::Wait<AckD>(a);
    EXPECT_TRUE(failed.IsFaulted());
    ReqA another;
    MsgProcessing::Wait<AckB>(another, [](const AckB&) {});
    EXPECT_TRUE(logs().Contains("[MessageMgr] req消息请保持唯一，不能重复new", Host::LogType::Error));
    Step();
    Pump(AckOf(3));
    // The first wait is untouched by the refused ones and by the second request object.
    EXPECT_EQ(got, 3);
    // An empty callback is logged as an error, not stored and called later.
    MsgProcessing::Wait<AckB>(a, std::function<void(const AckB&)>());
    EXPECT_TRUE(logs().Contains("Null message receive callback", Host::LogType::Error));
    MsgProcessing::UnregisterWait(a);
}

TEST_F(MessageMgrTest, AWaitMadeInsideItsCallbackKeepsOnlyTheNewCallback) {
    ReqA a;
    std::vector<int> calls;
    std::function<void(const AckB&)> again = [&](const AckB& ack) { calls.push_back(100 + ack.n()); };
    MsgProcessing::Wait<AckB>(a, [&](const AckB& ack) {
        calls.push_back(ack.n());
        // The wait is made while the callbacks of this acknowledge are being called. Its callback
        // must neither run for the same acknowledge nor be cleared along with the used one.
        MsgProcessing::Wait<AckB>(a, again);
    });
    Step();
    Pump(AckOf(1));
    Pump(AckOf(2));
    Pump(AckOf(3));
    // Acknowledge 1 calls the first callback, 2 calls the one made inside it (100 + 2), and 3
    // finds none left.
    EXPECT_EQ(calls, (std::vector<int>{1, 102}));
    MsgProcessing::UnregisterWait(a);
}

TEST_F(MessageMgrTest, TheAwaitableWaitCompletesWithTheAcknowledge) {
    ReqA a;
    auto task = MsgProcessing::Wait<AckB>(a);
    Step();
    // A step alone does not complete the task; it needs an acknowledge.
    EXPECT_FALSE(task.IsCompleted());
    Pump(AckOf(9));
    // Completion is awaited over several steps, as it need not be visible right after the pump.
    ASSERT_TRUE(StepTill([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result()->n(), 9);
    MsgProcessing::UnregisterWait(a);
}

}  // namespace
}  // namespace NetLayerTest
