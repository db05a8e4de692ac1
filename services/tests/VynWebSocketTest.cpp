// The services client's WebSocket connection against a loopback server: what it sends, what it
// raises and in which order, and what it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/base/Threads.h"
#include "host/testing/services/TlsIdentity.h"
#include "host/testing/services/WebSocketServer.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/WebSocket/VynWebSocket.h"
#include "services/Runtime/WebSocket/WebSocketManager.h"
#include "services/tests/VynLogFixture.h"

namespace {

using namespace std::chrono_literals;
using Host::Testing::Services::TlsIdentity;
using Host::Testing::Services::WebSocketConnectionRecord;
using Host::Testing::Services::WebSocketServer;
using Host::Testing::Services::WebSocketServerSettings;
using Vyn::WebSocket::CloseEventArgs;
using Vyn::WebSocket::CloseStatusCode;
using Vyn::WebSocket::VynWebSocket;
using Vyn::WebSocket::WebSocketManager;
using Vyn::WebSocket::WebSocketState;
using Connections = std::vector<WebSocketConnectionRecord>;

// What a socket raised, in order, each checked to come on the main thread.
struct Recorder {
    std::vector<std::string> events;
    // Keeps the whole arguments, because the text in events holds only the code and some tests
    // need the reason or the status.
    std::vector<CloseEventArgs> closes;
    // Set by the first event off the main thread and not cleared, so one check at the end of a
    // test covers every event before it.
    bool offMain = false;

    // The handlers capture this, so the recorder must stay where it is while the socket can raise
    // events; a copy made after attaching would receive nothing.
    void Attach(VynWebSocket& socket) {
        socket.OnOpen.Add(this, [this](auto&, const auto&) { Note("open"); });
        // Data over 40 bytes is noted by its size, so 20000 letters read as "text 20000 bytes";
        // shorter data is kept word for word.
        socket.OnMessage.Add(this, [this](auto&, const Vyn::WebSocket::MessageEventArgs& m) {
            Note((m.IsText() ? "text " : "binary ") +
                 (m.Data().size() > 40 ? std::to_string(m.Data().size()) + " bytes" : m.Data()));
        });
        socket.OnError.Add(this, [this](auto&, const auto& e) { Note("error " + e.Message); });
        socket.OnClose.Add(this, [this](auto&, const CloseEventArgs& c) {
            closes.push_back(c);
            Note("close " + std::to_string(c.Code));
        });
    }
    void Note(std::string event) {
        if (!Host::Threads::IsMainThread()) offMain = true;
        events.push_back(std::move(event));
    }
    // Matches the beginning of an event, so "close" finds "close 1000" and a test need not know
    // the whole text of an error.
    bool Has(const std::string& prefix) const {
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

// Gives each test its own plain ws server that echoes what it receives, so a message sent by the
// client comes back as an event and proves the round trip. The server is destroyed before the host
// is torn down.
class VynWebSocketTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        WebSocketServerSettings settings;
        settings.echo = true;
        server_ = std::make_unique<WebSocketServer>(nullptr, settings);
        ASSERT_TRUE(server_->Start());
    }
    void TearDown() override {
        server_.reset();
        VynLogFixture::TearDown();
    }

    // Occupies every pool worker until the returned release is called.
    std::function<void()> HoldThePool() {
        // The posted tasks and the returned function share the gate, so it lives until the last of
        // them is gone, whichever that is.
        auto gate = std::make_shared<Gate>();
        // One blocking task for each worker: work posted afterwards cannot start until the release
        // is called. A caller must call it, or the workers stay blocked.
        for (int i = 0; i < engine().pool().WorkerCount(); ++i)
            engine().pool().Post([gate] {
                std::unique_lock lock(gate->mutex);
                // The predicate covers a release that comes before a task has begun to wait: the
                // task finds the gate open and returns without needing the notification.
                gate->changed.wait(lock, [&] { return gate->open; });
            });
        return [gate] {
            {
                std::lock_guard lock(gate->mutex);
                gate->open = true;
            }
            // Every worker waits on the same condition, so all have to be woken. The lock is
            // already released here, so they do not wake only to wait for the mutex.
            gate->changed.notify_all();
        };
    }

    std::unique_ptr<WebSocketServer> server_;

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
    };
};

TEST_F(VynWebSocketTest, TheTokenGoesInTheHandshakeAndEventsComeFromUpdateInOrder) {
    // The empty sub protocol is left out; the header checked below holds "chat.v1" alone, with no
    // stray comma.
    VynWebSocket socket(server_->Url("/chat?room=1"), std::vector<std::string>{"", "chat.v1"});
    Recorder seen;
    seen.Attach(socket);
    socket.ConnectAsync("token-123");
    EXPECT_TRUE(WebSocketManager::Instance()->Contains(&socket));
    // While connecting nothing goes out.
    socket.SendAsync(std::string("too early"));
    ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); }));
    EXPECT_EQ(socket.ReadyState(), WebSocketState::Open);
    socket.SendAsync(std::string("hello"));
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    socket.SendAsync(bytes);
    ASSERT_TRUE(StepUntil([&] { return seen.events.size() >= 3; }));

    // Events wait for Update: the server's next message is not raised until a frame runs.
    server_->SendText("pushed");
    ASSERT_TRUE(server_->WaitFor([](const Connections& c) { return !c.empty(); }));
    // The first pause gives the pushed message time to arrive. The second, again with no frame
    // stepped, shows that arrival alone raises nothing.
    std::this_thread::sleep_for(50ms);
    const auto before = seen.events.size();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(seen.events.size(), before);
    ASSERT_TRUE(StepUntil([&] { return seen.Has("text pushed"); }));

    // The bytes begin with 0, so the string is built with an explicit length; read as a C string
    // it would be empty.
    const std::string binary(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(seen.events, (std::vector<std::string>{"open", "text hello", "binary " + binary, "text pushed"}));
    EXPECT_FALSE(seen.offMain);
    const auto connection = server_->Connections().at(0);
    EXPECT_EQ(connection.Header("Authorization"), "Bearer token-123");
    EXPECT_EQ(connection.Header("Sec-WebSocket-Protocol"), "chat.v1");
    EXPECT_EQ(connection.target, "/chat?room=1");
    // Two messages and not three: the one sent while connecting was dropped, not kept until the
    // connection opened.
    ASSERT_EQ(connection.received.size(), 2u);
    EXPECT_EQ(connection.received[0].data, "hello");
    EXPECT_FALSE(connection.received[1].text);
    EXPECT_TRUE(logs().Contains("Add Sub Protocol chat.v1"));
    EXPECT_TRUE(logs().Contains("<color=yellow>[VynSocket]</color><color=green>[T-"));
}

TEST_F(VynWebSocketTest, ASecondConnectIsBusyAndLeavesTheFirstAlone) {
    VynWebSocket socket(server_->Url());
    Recorder seen;
    seen.Attach(socket);
    socket.ConnectAsync("t");
    socket.ConnectAsync("t");
    ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); }));
    // The refused second call raises its error ahead of the first call's "open", and the single
    // connection on the server shows that it started no handshake of its own.
    EXPECT_EQ(seen.events.front(), "error Socket is busy.");
    EXPECT_EQ(server_->Connections().size(), 1u);
    EXPECT_EQ(socket.ReadyState(), WebSocketState::Open);
}

TEST_F(VynWebSocketTest, CloseDropsTheWaitingSendsAndSendsOnlyTheNormalClosure) {
    VynWebSocket socket(server_->Url());
    Recorder seen;
    seen.Attach(socket);
    socket.ConnectAsync("t");
    ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); }));
    // With the pool held, none of the three sends can go out before CloseAsync is called. Without
    // this, "one" might reach the server first and the empty list expected below would depend on
    // timing.
    auto release = HoldThePool();
    for (const char* text : {"one", "two", "three"}) socket.SendAsync(std::string(text));
    socket.CloseAsync();
    release();
    ASSERT_TRUE(StepUntil([&] { return seen.Has("close"); }));
    // The server answers the closing frame before its read ends with it, which is when it records it.
    ASSERT_TRUE(server_->WaitFor([](const Connections& c) { return c.at(0).closeReceived.has_value(); }));
    const auto connection = server_->Connections().at(0);
    EXPECT_TRUE(connection.received.empty());
    ASSERT_TRUE(connection.closeReceived);
    EXPECT_EQ(connection.closeReceived->first, 1000);
    EXPECT_EQ(connection.closeReceived->second, "Normal Closure");
    // The server's answer closes it: the socket leaves the manager and reads Closed.
    EXPECT_EQ(seen.closes.back().Code, 1000);
    EXPECT_EQ(socket.ReadyState(), WebSocketState::Closed);
    EXPECT_FALSE(WebSocketManager::Instance()->Contains(&socket));
    // Closed: sends and closes do nothing, and the same object may connect again.
    socket.SendAsync(std::string("late"));
    socket.ConnectAsync("t");
    // Looks at the last event, since the "open" of the first connection is still in the list and a
    // prefix search would succeed at once.
    ASSERT_TRUE(StepUntil([&] { return seen.events.back() == "open"; }));
    EXPECT_EQ(server_->Connections().size(), 2u);
}

TEST_F(VynWebSocketTest, FragmentedAndLargeMessagesArriveWhole) {
    VynWebSocket socket(server_->Url());
    Recorder seen;
    seen.Attach(socket);
    socket.ConnectAsync("t");
    ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); }));
    // The three pieces must raise one event, "fragmented". With "open" and the large message that
    // makes three events, which the wait below counts.
    server_->SendFragments({"frag", "men", "ted"});
    server_->SendText(std::string(20000, 'x'));
    ASSERT_TRUE(StepUntil([&] { return seen.events.size() >= 3; }));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"open", "text fragmented", "text 20000 bytes"}));
}

TEST_F(VynWebSocketTest, AMessageOverTheCapEndsTheConnectionWith1009) {
    VynWebSocket socket(server_->Url());
    // The cap is set before connecting. The message of 50000 bytes sent later is five times over
    // it and must raise an error and a close, with no text event for any part of it.
    socket.SetMaxMessageBytes(10000);
    Recorder seen;
    seen.Attach(socket);
    socket.ConnectAsync("t");
    ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); }));
    server_->SendText(std::string(50000, 'y'));
    ASSERT_TRUE(StepUntil([&] { return seen.Has("close"); }));
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"open", "error The message is larger than 10000 bytes", "close 1009"}));
    // The client may raise its close before the server has recorded the closing frame, so the test
    // waits for the record before reading the code.
    ASSERT_TRUE(server_->WaitFor([](const Connections& c) { return c.at(0).closeReceived.has_value(); }));
    EXPECT_EQ(server_->Connections().at(0).closeReceived->first, 1009);
}

TEST_F(VynWebSocketTest, TheServersCloseCodeIsKeptAndReadAsUnknownWhenUnlisted) {
    VynWebSocket socket(server_->Url());
    Recorder seen;
    seen.Attach(socket);
    socket.ConnectAsync("t");
    ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); }));
    server_->Close(4001, "custom reason");
    ASSERT_TRUE(StepUntil([&] { return seen.Has("close"); }));
    ASSERT_EQ(seen.closes.size(), 1u);
    EXPECT_EQ(seen.closes[0].Code, 4001);
    EXPECT_EQ(seen.closes[0].Reason, "custom reason");
    // Code keeps the number the server sent, while StatusCode maps it to the enum and gives
    // Unknown for a number it does not list. Callers that use their own codes have to read Code.
    EXPECT_EQ(seen.closes[0].StatusCode(), CloseStatusCode::Unknown);
    EXPECT_FALSE(seen.closes[0].WasClean);

    // Listed numbers map to their names. 1012, 0 and 65534 have no entry and must read as Unknown,
    // not as a cast to a value the enum does not define.
    const std::vector<std::pair<std::uint16_t, CloseStatusCode>> codes = {
        {1000, CloseStatusCode::Normal},  {1009, CloseStatusCode::TooBig}, {1015, CloseStatusCode::TlsHandshakeFailure},
        {1012, CloseStatusCode::Unknown}, {0, CloseStatusCode::Unknown},   {65534, CloseStatusCode::Unknown}};
    for (const auto& [code, status] : codes) EXPECT_EQ((CloseEventArgs{code, "", false}.StatusCode()), status) << code;
}

TEST_F(VynWebSocketTest, BadAddressesAndUnprotectedTokensGiveAnErrorAndAClose1006) {
    struct Case {
        std::string address;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"not an address", "error The address is not a ws or wss address: not an address"},
        {"http://127.0.0.1/", "error The address is not a ws or wss address"},
        // A token in the clear to another machine: refused before anything is sent.
        {"ws://192.0.2.1:9/chat", "error The token is sent only over wss or to this machine: ws://192.0.2.1:9/chat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        VynWebSocket socket(c.address);
        Recorder seen;
        seen.Attach(socket);
        socket.ConnectAsync("secret-token");
        ASSERT_TRUE(StepUntil([&] { return seen.Has("close"); }));
        ASSERT_EQ(seen.events.size(), 2u);
        // Compares only the beginning of the event, because the second case leaves out the address
        // that follows its message. The actual event is printed when they differ.
        EXPECT_EQ(seen.events[0].rfind(c.error, 0), 0u) << seen.events[0];
        EXPECT_EQ(seen.events[1], "close 1006");
        EXPECT_EQ(socket.ReadyState(), WebSocketState::Closed);
    }
    // The token was handed over in every case and internal logging is on, so this covers the
    // messages written on the refusal paths too.
    EXPECT_FALSE(logs().Contains("secret-token"));
}

TEST_F(VynWebSocketTest, WssChecksTheServersCertificate) {
    // The server takes a pointer to the identity, so the identity is declared first and is
    // destroyed after it.
    TlsIdentity identity;
    WebSocketServerSettings settings;
    settings.echo = true;
    WebSocketServer secure(&identity, settings);
    ASSERT_TRUE(secure.Start());

    // Not trusting the test authority: the handshake fails and nothing reaches the server.
    {
        // No services file naming the test authority is in use yet, so the client cannot verify
        // the certificate. The failure arrives as an error and a close with 1006, like a refused
        // address.
        VynWebSocket socket(secure.Url());
        Recorder seen;
        seen.Attach(socket);
        socket.ConnectAsync("t");
        ASSERT_TRUE(StepUntil([&] { return seen.Has("close"); }));
        EXPECT_TRUE(seen.Has("error TLS handshake"));
        EXPECT_EQ(seen.closes.at(0).Code, 1006);
    }

    // Trusting it through the services file.
    std::string error;
    const std::string ca = TempDir() + "/ca.pem";
    ASSERT_TRUE(identity.WriteCaFile(ca, error)) << error;
    const std::string file = TempDir() + "/services.json";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when Load reads it.
    std::ofstream(file) << R"({"ca_file": ")" << ca << R"("})";
    auto services = Vyn::ServicesFile::Load(file, error);
    ASSERT_TRUE(services) << error;
    // Has to come before the sockets below connect. The server is the same one that was refused
    // above; only the trusted authority has changed.
    Vyn::ServicesFile::Use(std::move(*services));
    // The certificate has to be accepted both for the host in the server's own address and for the
    // name localhost, so each gets a connection.
    for (const std::string& address : {secure.Url("/chat"), "wss://localhost:" + std::to_string(secure.Port()) + "/"}) {
        SCOPED_TRACE(address);
        VynWebSocket socket(address);
        Recorder seen;
        seen.Attach(socket);
        socket.ConnectAsync("tls-token");
        // A failure prints the first event, which is where an error from the handshake would
        // appear; the check for an empty list guards the index.
        ASSERT_TRUE(StepUntil([&] { return seen.Has("open"); })) << (seen.events.empty() ? "" : seen.events[0]);
        socket.SendAsync(std::string("over tls"));
        ASSERT_TRUE(StepUntil([&] { return seen.Has("text over tls"); }));
    }
    // The last connection is the one made by name, so the token is seen to travel over that one as
    // well.
    EXPECT_EQ(secure.Connections().back().Header("Authorization"), "Bearer tls-token");
}

}  // namespace
