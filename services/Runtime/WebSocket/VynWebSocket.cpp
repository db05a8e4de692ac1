/*
 * Keeps a WebSocket's blocking work off the main thread and hands the outcome back as queued
 * events. ConnectAsync starts a receiver thread, which connects and then reads until the
 * connection ends. Sends and the closing request go into a queue that one pool task at a time
 * drains. The threads work on a Shared object, where events wait until Update raises them in queue
 * order. Three locks guard the socket pointer, the send queue and the events, and none is taken
 * while another is held.
 */
#include "services/Runtime/WebSocket/VynWebSocket.h"

#include <deque>
#include <mutex>
#include <utility>
#include <variant>

#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/ThreadPool.h"
#include "host/base/Threads.h"
#include "host/loop/EngineContext.h"
#include "host/net/WebSocketClient.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/WebSocket/WebSocketManager.h"

namespace Vyn::WebSocket {

namespace {
constexpr std::chrono::seconds kKeepAliveInterval{86400};

struct SendBuffer {
    std::vector<std::uint8_t> data;
    VynWebSocket::MessageType type = VynWebSocket::MessageType::Text;
};

using QueuedEvent = std::variant<OpenEventArgs, MessageEventArgs, ErrorEventArgs, CloseEventArgs>;
}  // namespace

// What the socket's threads share with it: they hold it, so the socket may go while they finish.
struct VynWebSocket::Shared {
    std::string address;
    std::string tag;
    std::size_t maxMessageBytes = kDefaultMaxMessageBytes;

    // Guards the pointer, not the client: calls such as Receive and Send run on a copy with the
    // lock released, so Dispose can reach a client whose thread is blocked.
    std::mutex socketLock;
    std::shared_ptr<Host::WebSocketClient> socket;  // guarded by socketLock
    std::unique_ptr<Host::Thread> receiver;         // main thread only

    std::mutex sendLock;
    std::deque<SendBuffer> sendQueue;  // guarded by sendLock
    // True from the moment Queue claims the task until SendTask ends; one task at a time keeps
    // buffers in the order they were queued.
    bool sendTaskRunning = false;      // guarded by sendLock

    std::mutex eventLock;
    std::deque<QueuedEvent> events;  // guarded by eventLock

    std::shared_ptr<Host::WebSocketClient> Socket() {
        std::lock_guard lock(socketLock);
        return socket;
    }

    void Log(const std::string& message) const {
        Utils::LogUtil* log = Utils::LogUtil::I();
        if (!log) return;
        log->Log("<color=yellow>[" + tag + "]</color>" +
                 Host::Format("<color=green>[T-{0:D3}]</color>", Host::Threads::CurrentId()) + "<color=red>[" +
                 Host::DateTime::Now().ToString("HH:mm:ss.fffffff") + "]</color> " + message);
    }

    void Push(QueuedEvent event) {
        std::lock_guard lock(eventLock);
        events.push_back(std::move(event));
    }
    void Error(const std::string& message) {
        Log("OnError, error: " + message);
        Push(ErrorEventArgs{message, nullptr});
    }
    void Close(std::uint16_t code, const std::string& reason) {
        Log(Host::Format("OnClose, code: {0}, reason: {1}", code, reason));
        Push(CloseEventArgs{code, reason, false});
    }
    // Ends one connection. The slot is cleared only while it still holds this client, because
    // ConnectAsync may already have put a newer one there.
    void Dispose(const std::shared_ptr<Host::WebSocketClient>& client) {
        {
            std::lock_guard lock(sendLock);
            sendQueue.clear();
        }
        client->Dispose();
        std::lock_guard lock(socketLock);
        if (socket == client) socket = nullptr;
    }

    void ConnectTask(const std::shared_ptr<Host::WebSocketClient>& client);
    void ReceiveLoop(const std::shared_ptr<Host::WebSocketClient>& client);
    static void SendTask(const std::shared_ptr<Shared>& self);
};

// Body of the receiver thread. The open event is queued before the first read, so it comes ahead
// of the connection's messages. A failed connect queues an error and then a close, without an open
// event.
void VynWebSocket::Shared::ConnectTask(const std::shared_ptr<Host::WebSocketClient>& client) {
    Log("Connect Task Begin ...");
    try {
        // The token is a credential: it goes only where no one on the way can read it.
        const auto uri = Host::WebSocketUri::Parse(address);
        if (uri && !uri->secure && !uri->IsLoopback())
            throw Host::WebSocketError("The token is sent only over wss or to this machine: " + address);
        client->Connect(address);
    } catch (const std::exception& e) {
        Error(e.what());
        Close(static_cast<std::uint16_t>(CloseStatusCode::Abnormal), e.what());
        Dispose(client);
        return;
    }
    Log("OnOpen");
    Push(OpenEventArgs{});
    Log("Connect Task End !");
    ReceiveLoop(client);
}

// Joins the parts of a message until endOfMessage and queues it whole. Every way out of the loop,
// by the server's close, an oversized message or an exception, leads to one close event and to
// Dispose.
void VynWebSocket::Shared::ReceiveLoop(const std::shared_ptr<Host::WebSocketClient>& client) {
    Log("Receive Task Begin ...");
    std::string reason;
    std::uint16_t code = 0;
    bool closed = false;
    std::vector<std::uint8_t> buffer(kReceiveBufferBytes);
    std::vector<std::uint8_t> message;
    try {
        while (!closed) {
            const Host::WebSocketReceiveResult result = client->Receive(buffer);
            if (result.type == Host::WebSocketMessageType::Close) {
                closed = true;
                code = result.closeStatus.value_or(static_cast<std::uint16_t>(CloseStatusCode::NoStatus));
                reason = result.closeDescription;
                break;
            }
            // Tested before the part is added: with a limit of 10 and 6 bytes held, 4 more are
            // taken and 5 more end the connection.
            if (message.size() + result.count > maxMessageBytes) {
                // Never an unbounded buffer: the server is told why and the connection ends.
                const std::string why = Host::Format("The message is larger than {0} bytes", maxMessageBytes);
                Error(why);
                code = static_cast<std::uint16_t>(CloseStatusCode::TooBig);
                reason = why;
                // A failure here stays here; in the outer handler it would add a second error and
                // replace the TooBig code with Abnormal.
                try {
                    client->CloseOutput(code, "Message Too Big");
                } catch (const std::exception&) {
                }
                break;
            }
            message.insert(message.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.count));
            if (!result.endOfMessage) continue;
            const Opcode opcode = result.type == Host::WebSocketMessageType::Text ? Opcode::Text : Opcode::Binary;
            Log(Host::Format("OnMessage, type: {0}, size: {1}", opcode, message.size()));
            Push(MessageEventArgs(opcode, std::exchange(message, {})));
        }
    } catch (const std::exception& e) {
        Error(e.what());
        code = static_cast<std::uint16_t>(CloseStatusCode::Abnormal);
        reason = e.what();
    }
    message = {};
    Close(code, reason);
    Dispose(client);
    Log("Receive Task End !");
}

// Drains the queue on a pool thread. The lock is held to take one buffer and not while sending, so
// Queue does not wait for the network.
void VynWebSocket::Shared::SendTask(const std::shared_ptr<Shared>& self) {
    self->Log("Send Task Begin ...");
    try {
        for (;;) {
            SendBuffer buffer;
            std::size_t left = 0;
            // Fetched anew for each buffer, so a replaced socket is noticed, and before sendLock,
            // so the two locks do not nest.
            const auto client = self->Socket();
            {
                std::lock_guard lock(self->sendLock);
                if (self->sendQueue.empty() || !client || client->State() != Host::WebSocketClientState::Open) {
                    // In the same locked step as the test: a buffer queued now starts a new task.
                    self->sendTaskRunning = false;
                    break;
                }
                buffer = std::move(self->sendQueue.front());
                self->sendQueue.pop_front();
                left = self->sendQueue.size();
            }
            // The server's answer to the close is not awaited here: ReceiveLoop reads it and
            // queues the close event.
            if (buffer.type == MessageType::Close) {
                self->Log("Close Send Begin ...");
                client->CloseOutput(static_cast<std::uint16_t>(CloseStatusCode::Normal), "Normal Closure");
                self->Log("Close Send End !");
            } else {
                self->Log(
                    Host::Format("Send, type: {0}, size: {1}, queue left: {2}", buffer.type, buffer.data.size(), left));
                client->Send(buffer.data,
                             buffer.type == MessageType::Text ? Host::WebSocketMessageType::Text
                                                              : Host::WebSocketMessageType::Binary,
                             true);
            }
        }
    } catch (const std::exception&) {
        // A failed send ends the task; what waits goes with the next send's task.
        std::lock_guard lock(self->sendLock);
        self->sendTaskRunning = false;
        return;
    }
    self->Log("Send Task End !");
}

VynWebSocket::VynWebSocket(std::string address) : VynWebSocket(std::move(address), std::vector<std::string>{}) {}

VynWebSocket::VynWebSocket(std::string address, std::string subProtocol)
    : VynWebSocket(std::move(address), std::vector<std::string>{std::move(subProtocol)}) {}

VynWebSocket::VynWebSocket(std::string address, std::vector<std::string> subProtocols)
    : address_(std::move(address)), subProtocols_(std::move(subProtocols)), shared_(std::make_shared<Shared>()) {
    // The threads read these copies, as a send task may outlive the socket object.
    shared_->address = address_;
    shared_->tag = WebSocketManager::rootName();
}

// The order matters: off the manager's list first, then Dispose to end a blocked connect or read,
// and last the join, which would otherwise wait for the server. Events still queued are not
// raised.
VynWebSocket::~VynWebSocket() {
    if (Host::Threads::IsMainThread())
        if (WebSocketManager* manager = WebSocketManager::Peek()) manager->Remove(this);
    if (auto client = shared_->Socket()) client->Dispose();
    if (shared_->receiver) shared_->receiver->Join();
}

void VynWebSocket::ConnectAsync(const std::string& token) {
    if (WebSocketManager* manager = WebSocketManager::Instance()) manager->Add(this);
    std::shared_ptr<Host::WebSocketClient> client;
    {
        std::lock_guard lock(shared_->socketLock);
        // A connection that has ended lets go of its socket on its own thread, maybe not yet: it is
        // no longer busy, and that thread clears only its own socket.
        const auto held = shared_->socket ? shared_->socket->State() : Host::WebSocketClientState::None;
        const bool ended = held == Host::WebSocketClientState::Closed || held == Host::WebSocketClientState::Aborted;
        // The slot is free when empty or ended. A client in another state, such as Connecting or
        // CloseSent, keeps it, and this call reports an error.
        if (!shared_->socket || ended) {
            client = std::make_shared<Host::WebSocketClient>();
            shared_->socket = client;
        }
    }
    if (!client) {
        shared_->Error("Socket is busy.");
        return;
    }
    // The client is set up completely before the receiver thread starts, since that thread soon
    // calls Connect on it.
    client->SetRequestHeader("Authorization", "Bearer " + token);
    client->SetKeepAliveInterval(kKeepAliveInterval);
    for (const std::string& name : subProtocols_) {
        if (name.empty()) continue;
        shared_->Log("Add Sub Protocol " + name);
        client->AddSubProtocol(name);
    }
    if (const ServicesFile* services = ServicesFile::Current())
        if (auto ca = services->Get("ca_file")) client->SetExtraCaFile(*ca);
    shared_->maxMessageBytes = maxMessageBytes_;
    // The last connection's thread has ended its work once the socket was let go.
    if (shared_->receiver) shared_->receiver->Join();
    shared_->receiver = std::make_unique<Host::Thread>("VynWebSocket");
    // Captures the shared state and the client, not this. The stop token is unused: disposing the
    // client is what ends the thread's work.
    shared_->receiver->Start([shared = shared_, client](std::stop_token) { shared->ConnectTask(client); });
}

void VynWebSocket::CloseAsync() {
    if (ReadyState() == WebSocketState::Open) Queue(MessageType::Close, {});
}

// The bytes are copied before the call returns, so the caller's buffer may go at once. Unless the
// connection is open, the data is dropped without an event.
void VynWebSocket::SendAsync(std::span<const std::uint8_t> data) {
    if (ReadyState() == WebSocketState::Open) Queue(MessageType::Binary, {data.begin(), data.end()});
}

void VynWebSocket::SendAsync(const std::string& text) {
    if (ReadyState() == WebSocketState::Open) Queue(MessageType::Text, {text.begin(), text.end()});
}

// Adds a buffer and starts a send task if none runs. Testing and setting the flag under one lock
// keeps two callers from both starting one.
void VynWebSocket::Queue(MessageType type, std::vector<std::uint8_t> data) {
    {
        std::lock_guard lock(shared_->sendLock);
        if (shared_->sendTaskRunning) {
            // A close overtakes what still waits: with three texts queued, they are dropped and
            // the close goes next. A buffer the task has already taken is not held back.
            if (type == MessageType::Close) shared_->sendQueue.clear();
            shared_->sendQueue.push_back({std::move(data), type});
            return;
        }
        shared_->sendTaskRunning = true;
        shared_->sendQueue.push_back({std::move(data), type});
    }
    Host::EngineContext* engine = Host::EngineContext::Current();
    Host::ThreadPool* pool = engine ? engine->pool() : nullptr;
    // Without a pool, or when it refuses the task, the claim is given back so that a later call
    // can start one; the buffer stays queued.
    if (!pool || !pool->Post([shared = shared_] { Shared::SendTask(shared); })) {
        std::lock_guard lock(shared_->sendLock);
        shared_->sendTaskRunning = false;
    }
}

// A snapshot that the other threads may outdate at once. Both half-closed states read as Closing;
// None, Closed and Aborted all read as Closed.
WebSocketState VynWebSocket::ReadyState() const {
    const auto client = shared_->Socket();
    if (!client) return WebSocketState::Closed;
    switch (client->State()) {
        case Host::WebSocketClientState::Connecting: return WebSocketState::Connecting;
        case Host::WebSocketClientState::Open: return WebSocketState::Open;
        case Host::WebSocketClientState::CloseSent:
        case Host::WebSocketClientState::CloseReceived: return WebSocketState::Closing;
        default: return WebSocketState::Closed;
    }
}

// True once the connection is open, not while it is connecting.
bool VynWebSocket::isOpening() const {
    const auto client = shared_->Socket();
    return client && client->State() == Host::WebSocketClientState::Open;
}

// Takes one event at a time and raises it with the lock released, so handlers may use the socket
// and the receiver can go on queuing. Events queued meanwhile are raised in the same call.
void VynWebSocket::Update() {
    for (;;) {
        QueuedEvent event;
        {
            std::lock_guard lock(shared_->eventLock);
            if (shared_->events.empty()) return;
            event = std::move(shared_->events.front());
            shared_->events.pop_front();
        }
        if (const auto* close = std::get_if<CloseEventArgs>(&event)) {
            OnClose.Raise(*this, *close);
            if (WebSocketManager* manager = WebSocketManager::Peek()) manager->Remove(this);
        } else if (const auto* open = std::get_if<OpenEventArgs>(&event)) {
            OnOpen.Raise(*this, *open);
        } else if (const auto* message = std::get_if<MessageEventArgs>(&event)) {
            OnMessage.Raise(*this, *message);
        } else if (const auto* error = std::get_if<ErrorEventArgs>(&event)) {
            OnError.Raise(*this, *error);
        }
    }
}

}  // namespace Vyn::WebSocket
