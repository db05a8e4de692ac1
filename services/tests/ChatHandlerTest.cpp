// The handler in front of the app's: the app hears each callback first, the hub's named events
// follow at the next pump with the same arguments, login results go out as key logs, the other
// callbacks raise nothing, and without an app handler everything but the forward still runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/InternalChatHandler.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/ChatRecordingHandler.h"
#include "services/tests/VynLogFixture.h"

namespace {

using namespace Vyn::Chat;
using Vyn::V3SDKManager;
using Vyn::Testing::RecordingHandler;

// Drives each chat callback through the handler that GlobalValues hands out and compares what
// comes back as lines of text. Two writers share one list: the recording app handler adds its line
// during the call, and a listener on each name below adds an "event" line when the main-thread
// queue is pumped. The order of lines in that list therefore shows who heard first, and a test
// must look at it before and after FixedUpdate to tell the two apart. The key-log test reads the
// captured log instead.
constexpr const char* kEvents[] = {
    InternalChatHandler::ChatHandlerOnLogin,          InternalChatHandler::ChatHandlerOnReLogin,
    InternalChatHandler::ChatHandlerOnEnterMucRoom,   InternalChatHandler::ChatHandlerOnLeaveMucRoom,
    InternalChatHandler::ChatHandlerOnReEnterMucRoom, InternalChatHandler::ChatHandlerOnDisconnect};

class ChatHandlerTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        // Every named event is heard and written down with its arguments, as text.
        for (const char* name : kEvents)
            V3SDKManager::Instance()->RegisterEvent(
                std::string(name),
                [this, name](const V3SDKManager::EventArgs& args) {
                    // The text matches the app handler's line apart from the "event" prefix and
                    // the event's name, so OnLogin(true, "ok") becomes "event ChatHandlerOnLogin
                    // true ok".
                    std::string line = std::string("event ") + name;
                    for (const auto& arg : args) {
                        // As gives null when the argument holds another type, so at most one of
                        // these two checks adds text; an argument that is neither a bool nor a
                        // string would leave no trace in the line.
                        if (const bool* flag = Host::As<bool>(arg)) line += *flag ? " true" : " false";
                        if (const std::string* text = Host::As<std::string>(arg)) line += " " + *text;
                    }
                    calls.push_back(line);
                },
                this);
    }
    // The app handler writes into this fixture's list, so it is taken out of the global slot
    // before the fixture goes away.
    void TearDown() override {
        GlobalValues::SetExternalChatHandler(nullptr);
        VynLogFixture::TearDown();
    }
    // Kept out of SetUp so that a test can run with no app handler set.
    void UseApp() { GlobalValues::SetExternalChatHandler(std::make_shared<RecordingHandler>(calls)); }
    IChatClientHandler& handler() { return GlobalValues::chatClientHandler(); }

    std::vector<std::string> calls;
};

TEST_F(ChatHandlerTest, TheAppHearsFirstAndTheNamedEventsFollowAtTheNextPump) {
    UseApp();
    // The expected lines are the whole list after one pump: the app's line first, then the event's
    // if the callback raises one.
    struct Case {
        std::function<void(IChatClientHandler&)> call;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {[](IChatClientHandler& h) { h.OnLogin(true, "ok"); }, {"OnLogin true ok", "event ChatHandlerOnLogin true ok"}},
        {[](IChatClientHandler& h) { h.OnReLogin(false, "no"); },
         {"OnReLogin false no", "event ChatHandlerOnReLogin false no"}},
        {[](IChatClientHandler& h) { h.OnDisconnect(); }, {"OnDisconnect", "event ChatHandlerOnDisconnect"}},
        {[](IChatClientHandler& h) { h.OnEnterMucRoom("r1", true, ""); },
         {"OnEnterMucRoom r1 true ", "event ChatHandlerOnEnterMucRoom r1 true "}},
        {[](IChatClientHandler& h) { h.OnLeaveMucRoom("r2", false, "gone"); },
         {"OnLeaveMucRoom r2 false gone", "event ChatHandlerOnLeaveMucRoom r2 false gone"}},
        {[](IChatClientHandler& h) { h.OnReEnterMucRoom("r3", true, "x"); },
         {"OnReEnterMucRoom r3 true x", "event ChatHandlerOnReEnterMucRoom r3 true x"}},
        // These reach the app only.
        {[](IChatClientHandler& h) { h.OnSendMessageFailed(ChatMessage{}, "too long"); },
         {"OnSendMessageFailed false too long"}},
        {[](IChatClientHandler& h) { h.OnSendMessageFailedWithMute(ChatMessage{}, "muted", nullptr); },
         {"OnSendMessageFailedWithMute false muted"}},
        {[](IChatClientHandler& h) {
             ChatMessage message;
             message.from = "alice";
             h.OnReceiveMessage(message);
         },
         {"OnReceiveMessage alice"}},
        {[](IChatClientHandler& h) {
             h.OnSessionUpdate({"a", "b"});
         },
         {"OnSessionUpdate [a,b]"}},
        {[](IChatClientHandler& h) { h.OnSessionListUpdate(); }, {"OnSessionListUpdate"}},
        {[](IChatClientHandler& h) { h.OnGetStrangerSwitchCallBack(true, true, "m"); },
         {"OnGetStrangerSwitchCallBack on true m"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        c.call(handler());
        // Stops the test on an empty list, because the failure message of the next check reads the
        // first entry.
        ASSERT_FALSE(calls.empty());
        // An event raised inside the call itself would already make this two.
        EXPECT_EQ(calls.size(), 1u) << calls[0] << ": the events wait for the pump";
        Vyn::VynThreadMgr::FixedUpdate();
        // Comparing the whole list also proves the silent cases: OnSessionListUpdate must still
        // have its single line after the pump.
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(ChatHandlerTest, LoginResultsAreLoggedAndUploadedAsKeyLogs) {
    auto uploads = Vyn::Utils::UploadLogUtil::Instance();
    ASSERT_TRUE(uploads);
    // The uploader is a shared instance, so the switch is turned off again at the end; the checks
    // between are EXPECTs, which let the test reach that line even when they fail.
    uploads->IsEnableLog = true;
    handler().OnLogin(true, "hello");
    handler().OnReLogin(false, "again");
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_TRUE(logs().Contains("On vyn chat login.success=True message=hello"));
    EXPECT_TRUE(logs().Contains("On vyn chat reLogin.success=False message=again"));
    // The uploaded text has a $ before the flag and the plain log line has none, so neither search
    // can be satisfied by the other's line.
    EXPECT_TRUE(logs().Contains("action:chat_api_login, code:, msg:On vyn chat login.success=$True message=hello"));
    EXPECT_TRUE(
        logs().Contains("action:chat_api_relogin, code:, msg:On vyn chat reLogin.success=$False message=again"));
    uploads->IsEnableLog = false;
}

TEST_F(ChatHandlerTest, WithoutTheAppsHandlerTheLogsAndEventsStillRun) {
    handler().OnLogin(false, "none");
    handler().OnDisconnect();
    handler().OnGetStrangerSwitchCallBack(true, false, "");
    handler().OnSetStrangerSwitchCallBack(false, true, "");
    EXPECT_TRUE(calls.empty());
    // Checked before the pump, so the disconnect line has to be logged during the call and not by
    // the queued event.
    EXPECT_TRUE(logs().Contains("On vyn chat disconnected."));
    Vyn::VynThreadMgr::FixedUpdate();
    // Four callbacks ran but two lines are expected: the stranger switch callbacks raise no event,
    // and the login event still comes before the disconnect.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"event ChatHandlerOnLogin false none", "event ChatHandlerOnDisconnect"}));
}

}  // namespace
