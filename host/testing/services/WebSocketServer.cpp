/*
 * Runs a WebSocket server on the loopback address, plain or over TLS, with one I/O thread that
 * does all socket work and calls the settings' hooks. Each accepted connection gets a record and a
 * Session, which reads the HTTP request, answers or upgrades it, then reads messages while its
 * queue is written out one entry at a time. Sending, closing and dropping are posted to that
 * thread, so sessions need no lock. The records are shared with other threads under the mutex, and
 * each Record call wakes WaitFor.
 */
#include "host/testing/services/WebSocketServer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "host/base/Text.h"
#include "host/testing/services/TlsIdentity.h"
#include "host/testing/services/Wire.h"

namespace Host::Testing::Services {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

// Names are compared without regard to case, and the first match wins when a header is repeated.
std::optional<std::string> WebSocketConnectionRecord::Header(std::string_view name) const {
    const std::string wanted = TextUtil::ToLowerAscii(name);
    for (const auto& [key, value] : headers)
        if (TextUtil::ToLowerAscii(key) == wanted) return value;
    return std::nullopt;
}

namespace {

// What a session is asked to send, in order.
struct Outgoing {
    enum class Kind { Message, Fragments, Close } kind = Kind::Message;
    bool text = true;
    std::vector<std::string> pieces;
    std::uint16_t code = 1000;
    std::string reason{};
};

// Lets the server keep plain and TLS sessions, which are different template instances, in one
// list. Both calls belong on the I/O thread.
class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void Queue(Outgoing out) = 0;
    virtual void Drop() = 0;
};

}  // namespace

struct WebSocketServer::Impl {
    const TlsIdentity* identity;
    WebSocketServerSettings settings;
    // Declared before the acceptor, which is built on it and so must be destroyed first.
    net::io_context io;
    std::optional<ssl::context> tls;
    std::optional<tcp::acceptor> acceptor;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<WebSocketConnectionRecord> records;
    // On the I/O thread only.
    std::vector<std::weak_ptr<SessionBase>> sessions;

    // Applies `edit` to one record under the lock, then wakes the waiters. Callers hold an index
    // rather than a reference because the vector may move its elements as it grows; records are
    // never removed, so the index stays valid. `edit` must not take the mutex again.
    template <typename F>
    void Record(std::size_t index, F edit) {
        {
            std::lock_guard lock(mutex);
            edit(records[index]);
        }
        changed.notify_all();
    }

    void Accept();
    // Reaches the sessions listed when the posted handler runs, not when the caller calls. Each
    // session gets its own copy.
    void Broadcast(Outgoing out) {
        net::post(io, [this, out = std::move(out)] {
            for (const auto& weak : sessions)
                if (auto session = weak.lock()) session->Queue(out);
        });
    }
};

namespace {

template <typename Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(WebSocketServer::Impl& server, Stream&& stream, std::size_t index)
        : server_(server), ws_(std::move(stream)), index_(index) {}

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // session. If the TLS handshake fails, nothing else is started and the connection's record
    // stays without a target.
    void Run() {
        if constexpr (!std::is_same_v<Stream, beast::tcp_stream>) {
            ws_.next_layer().async_handshake(ssl::stream_base::server,
                                             [self = this->shared_from_this()](error_code ec) {
                                                 if (!ec) self->ReadRequest();
                                             });
        } else {
            ReadRequest();
        }
    }

    void Queue(Outgoing out) override {
        outgoing_.push_back(std::move(out));
        // The entry being written stays at the front until it is done, so a size of 1 means no
        // write is in progress and one may start. Entries queued before the upgrade wait until the
        // accept handler starts them.
        if (outgoing_.size() == 1 && open_) WriteNext();
    }

    // Closes the TCP socket without a closing handshake. Pending operations then end with an
    // error, and their handlers release the session.
    void Drop() override {
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

private:
    void ReadRequest() {
        // The request is read here rather than by async_accept, so that it can be recorded,
        // answered as plain HTTP or refused before any upgrade.
        http::async_read(
            ws_.next_layer(), buffer_, request_, [self = this->shared_from_this()](error_code ec, std::size_t) {
                if (ec) return;
                // Recording comes before the checks below, because the handshake check and
                // `onOpen` receive a copy of this record.
                self->server_.Record(self->index_, [&](WebSocketConnectionRecord& r) {
                    r.target = std::string(self->request_.target());
                    for (const auto& field : self->request_)
                        r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
                });
                if (self->AnsweredPlain() || self->Refused()) return;
                // A longer message makes the read fail, which ends the session like any other read
                // error.
                self->ws_.read_message_max(self->server_.settings.maxMessageBytes);
                self->ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
                self->ws_.async_accept(self->request_, [self](error_code ec) {
                    if (ec) return;
                    self->open_ = true;
                    self->server_.Record(self->index_, [](WebSocketConnectionRecord& r) { r.open = true; });
                    if (const auto& onOpen = self->server_.settings.onOpen)
                        for (auto& text : onOpen(self->Request()))
                            self->outgoing_.push_back({Outgoing::Kind::Message, true, {std::move(text)}});
                    if (!self->outgoing_.empty()) self->WriteNext();
                    self->Read();
                });
            });
    }

    // The request as recorded.
    WebSocketConnectionRecord Request() const {
        // Returns a copy so that hooks run without the mutex held and may call Connections
        // themselves.
        std::lock_guard lock(server_.mutex);
        return server_.records[index_];
    }

    // Answers a request without an upgrade through the settings' hook; false for an upgrade.
    bool AnsweredPlain() {
        const auto& plain = server_.settings.onPlainRequest;
        // Without a plain hook even an ordinary request goes on to the handshake check and then to
        // async_accept, which fails for it.
        if (websocket::is_upgrade(request_) || !plain) return false;
        RecordedRequest recorded;
        recorded.method = std::string(request_.method_string());
        const std::string target(request_.target());
        const auto query = target.find('?');
        // Without a '?' `query` is npos and the whole target is the path. For "/a?x=1" the path is
        // "/a" and "x=1" is parsed into fields.
        recorded.path = target.substr(0, query);
        if (query != std::string::npos) recorded.query = ParseFormFields(std::string_view(target).substr(query + 1));
        for (const auto& field : request_)
            recorded.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        recorded.body = request_.body();
        recorded.remoteAddress = "127.0.0.1";
        const Reply reply = plain(recorded);
        Respond(reply.status, reply.body, reply.contentType);
        return true;
    }

    // Answers a refused upgrade with its status and closes; false when the check accepts it.
    bool Refused() {
        const auto& check = server_.settings.checkHandshake;
        // A status of 0 means accept, and having no check counts as 0.
        const int status = check ? check(Request()) : 0;
        if (status == 0) return false;
        Respond(status, "refused", "text/plain");
        return true;
    }

    void Respond(int status, const std::string& body, const std::string& contentType) {
        // Kept in a member because async_write only refers to the response, which must live until
        // the handler runs.
        refusal_.emplace(static_cast<http::status>(status), request_.version());
        refusal_->set(http::field::content_type, contentType);
        refusal_->body() = body;
        refusal_->keep_alive(false);
        // Must follow the body, since it derives Content-Length from it.
        refusal_->prepare_payload();
        http::async_write(ws_.next_layer(), *refusal_, [self = this->shared_from_this()](error_code, std::size_t) {
            self->Drop();
        });
    }

    void Read() {
        ws_.async_read(message_, [self = this->shared_from_this()](error_code ec, std::size_t) {
            if (ec) {
                self->open_ = false;
                // A close code is recorded only after a proper closing handshake. After a lost or
                // dropped connection `closeReceived` is left as it was.
                const bool closed = ec == websocket::error::closed;
                const auto reason = self->ws_.reason();
                self->server_.Record(self->index_, [&](WebSocketConnectionRecord& r) {
                    r.open = false;
                    if (closed)
                        r.closeReceived = {static_cast<std::uint16_t>(reason.code), std::string(reason.reason.c_str())};
                });
                return;
            }
            WebSocketMessageRecord record{self->ws_.got_text(), beast::buffers_to_string(self->message_.data())};
            // async_read appends to the buffer, so without this the next message would begin with
            // the old one.
            self->message_.consume(self->message_.size());
            if (self->server_.settings.echo) self->Queue({Outgoing::Kind::Message, record.text, {record.data}});
            // Only text messages reach this hook, and its replies queue behind the echo. The
            // record it gets does not yet hold this message, which is passed separately.
            if (const auto& onText = self->server_.settings.onText; onText && record.text)
                for (auto& text : onText(self->Request(), record.data))
                    self->Queue({Outgoing::Kind::Message, true, {std::move(text)}});
            // Comes last because it moves `record` away. A waiter that sees the message therefore
            // knows that its replies are already queued.
            self->server_.Record(self->index_,
                                 [&](WebSocketConnectionRecord& r) { r.received.push_back(std::move(record)); });
            self->Read();
        });
    }

    void WriteNext() {
        if (outgoing_.empty() || !open_) return;
        // The buffers passed below point into this entry. A deque keeps references valid when
        // others are pushed behind it, so queueing during a write does no harm.
        Outgoing& out = outgoing_.front();
        auto self = this->shared_from_this();
        if (out.kind == Outgoing::Kind::Close) {
            const websocket::close_reason reason(
                static_cast<websocket::close_code>(out.code),
                beast::string_view(out.reason.data(),
                                   std::min<std::size_t>(out.reason.size(), websocket::reason_string::max_size_n)));
            ws_.async_close(reason, [self](error_code) { self->outgoing_.clear(); });
            return;
        }
        ws_.text(out.text);
        if (out.kind == Outgoing::Kind::Message) {
            ws_.async_write(net::buffer(out.pieces.front()), [self](error_code ec, std::size_t) { self->Written(ec); });
            return;
        }
        WriteFragment(0);
    }

    void WriteFragment(std::size_t piece) {
        Outgoing& out = outgoing_.front();
        // Marks the end of the message: with three pieces, 0 and 1 go out as unfinished and 2 as
        // final. Each piece waits for the one before.
        const bool last = piece + 1 >= out.pieces.size();
        ws_.async_write_some(last, net::buffer(out.pieces[piece]),
                             [self = this->shared_from_this(), piece, last](error_code ec, std::size_t) {
                                 if (ec || last) return self->Written(ec);
                                 self->WriteFragment(piece + 1);
                             });
    }

    void Written(error_code ec) {
        if (ec) {
            outgoing_.clear();
            return;
        }
        // Removed only now, because the finished write was still reading from it. After an error
        // the whole queue is discarded instead.
        outgoing_.pop_front();
        WriteNext();
    }

    WebSocketServer::Impl& server_;
    websocket::stream<Stream> ws_;
    std::size_t index_;
    beast::flat_buffer buffer_;
    beast::flat_buffer message_;
    http::request<http::string_body> request_;
    std::optional<http::response<http::string_body>> refusal_;
    std::deque<Outgoing> outgoing_;
    bool open_ = false;
};

}  // namespace

// Takes one connection and then arms itself again. An error, such as the acceptor being closed by
// Stop, ends the chain.
void WebSocketServer::Impl::Accept() {
    acceptor->async_accept([this](error_code ec, tcp::socket socket) {
        if (ec) return;
        std::size_t index;
        {
            std::lock_guard lock(mutex);
            // Index and record are made under one lock, so records stand in the order in which
            // connections were accepted.
            index = records.size();
            records.emplace_back();
        }
        std::shared_ptr<SessionBase> session;
        if (tls) {
            auto s = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                *this, beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls), index);
            s->Run();
            session = s;
        } else {
            auto s = std::make_shared<Session<beast::tcp_stream>>(*this, beast::tcp_stream(std::move(socket)), index);
            s->Run();
            session = s;
        }
        // Listing the session after Run misses no broadcast, since other handlers cannot run until
        // this one returns. Expired entries are removed here, so the list does not grow with every
        // past connection.
        std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
        sessions.push_back(session);
        Accept();
    });
}

WebSocketServer::WebSocketServer(const TlsIdentity* tls, WebSocketServerSettings settings)
    : impl_(std::make_unique<Impl>()) {
    impl_->identity = tls;
    impl_->settings = settings;
}

WebSocketServer::~WebSocketServer() {
    Stop();
}

// Returns false when the certificate, the key or the port cannot be used; no thread is running
// then, and Stop does nothing.
bool WebSocketServer::Start(int port) {
    Impl& impl = *impl_;
    try {
        if (impl.identity) {
            impl.tls.emplace(ssl::context::tls_server);
            if (SSL_CTX_use_certificate(impl.tls->native_handle(), impl.identity->ServerCertificate()) != 1 ||
                SSL_CTX_use_PrivateKey(impl.tls->native_handle(), impl.identity->ServerKey()) != 1)
                return false;
        }
        impl.acceptor.emplace(impl.io, tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(port)));
        // Port 0 lets the system choose, so the real number is read back from the socket.
        impl.port = impl.acceptor->local_endpoint().port();
    } catch (const std::exception&) {
        return false;
    }
    // Must come before the thread starts: io.run returns as soon as there is no work, and the
    // pending accept keeps it going.
    impl.Accept();
    impl.thread = std::thread([&impl] { impl.io.run(); });
    return true;
}

// Does nothing if the server never started or has already stopped, so the destructor can call it
// again. It must not be called from a hook, which runs on the very thread that join waits for.
void WebSocketServer::Stop() {
    Impl& impl = *impl_;
    if (!impl.thread.joinable()) return;
    net::post(impl.io, [&impl] {
        error_code ignored;
        impl.acceptor->close(ignored);
        for (const auto& weak : impl.sessions)
            if (auto session = weak.lock()) session->Drop();
        // Ends run without the handlers of the operations just aborted, so records keep the state
        // they had, including `open`.
        impl.io.stop();
    });
    impl.thread.join();
}

int WebSocketServer::Port() const {
    return impl_->port;
}

std::string WebSocketServer::Url(std::string_view path) const {
    return std::string(impl_->identity ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(impl_->port) +
           std::string(path);
}

void WebSocketServer::SendText(std::string text) {
    impl_->Broadcast({Outgoing::Kind::Message, true, {std::move(text)}});
}

void WebSocketServer::SendBinary(std::string bytes) {
    impl_->Broadcast({Outgoing::Kind::Message, false, {std::move(bytes)}});
}

void WebSocketServer::SendFragments(std::vector<std::string> pieces, bool text) {
    // WriteFragment reads the first piece unconditionally, so an empty list becomes one empty
    // piece, sent as an empty message.
    if (pieces.empty()) pieces.emplace_back();
    impl_->Broadcast({Outgoing::Kind::Fragments, text, std::move(pieces)});
}

void WebSocketServer::Close(std::uint16_t code, std::string reason) {
    impl_->Broadcast({Outgoing::Kind::Close, true, {}, code, std::move(reason)});
}

// Returns before the sockets are closed. Each open session's pending read then fails and marks its
// record as no longer open.
void WebSocketServer::DropAll() {
    net::post(impl_->io, [impl = impl_.get()] {
        for (const auto& weak : impl->sessions)
            if (auto session = weak.lock()) session->Drop();
    });
}

std::vector<WebSocketConnectionRecord> WebSocketServer::Connections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->records;
}

// `done` is tested at once and again on each wake-up, with the mutex held, so it must use its
// argument and not call Connections. On timeout the result is its last answer.
bool WebSocketServer::WaitFor(const std::function<bool(const std::vector<WebSocketConnectionRecord>&)>& done,
                              std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return done(impl_->records); });
}

}  // namespace Host::Testing::Services
