/*
 * Opens, reads, writes and closes one WebSocket over Boost.Beast by turning its asynchronous
 * operations into blocking calls. A public call posts a lambda to the connection's thread, where
 * the stream is used, and sleeps on a condition variable until the completion handler has stored
 * its outcome. Connect works in stages, each needing the one before: parse the address, resolve
 * the name, connect TCP, do the TLS handshake for "wss", then the WebSocket handshake. Receive and
 * CloseOutput share the close flags and the state, so that the peer's answer to a close can be
 * reported whichever operation read it. Dispose stops the I/O loop and releases the calls still
 * waiting.
 */
#include "host/net/WebSocketClient.h"

// Beast stays in this file: the rest of the build does not pay for its headers.
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <variant>

#include "host/base/Text.h"
#include "host/base/Threads.h"

namespace Host {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

namespace {
// One limit with two uses: for the TCP connect, and for the WebSocket handshake through the
// stream's own timeout option.
constexpr auto kHandshakeTimeout = std::chrono::seconds(30);

// Connect uses this to pick the certificate check. The host must come without IPv6 brackets, as
// Parse leaves it.
bool IsIpLiteral(const std::string& host) {
    error_code ec;
    net::ip::make_address(host, ec);
    return !ec;
}
}  // namespace

std::optional<WebSocketUri> WebSocketUri::Parse(const std::string& uri) {
    WebSocketUri out;
    std::string_view rest(uri);
    const auto lower = TextUtil::ToLowerInvariant(std::string(rest.substr(0, std::min<std::size_t>(rest.size(), 6))));
    if (lower.starts_with("wss://")) {
        out.secure = true;
        rest.remove_prefix(6);
    } else if (lower.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    const std::size_t slash = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, slash);
    std::string_view target = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    // A fragment right after the host means no path. Without this the next line would cut the
    // target down to nothing, and front() needs at least one character.
    if (target.front() == '#') target = "/";
    if (const auto hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
    if (target.front() == '?')
        out.target = "/" + std::string(target);
    else
        out.target = std::string(target);
    // User information such as "user@host" is refused. The empty check also has to come before
    // front() below.
    if (authority.find('@') != std::string_view::npos || authority.empty()) return std::nullopt;
    std::string_view port;
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        out.host = std::string(authority.substr(1, close - 1));
        // After the bracket only nothing or a port may follow: "[::1]:9000" passes, "[::1]x" does
        // not.
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else {
        const auto colon = authority.rfind(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (out.host.empty()) return std::nullopt;
    // The host becomes part of the Host header, so spaces, control characters such as CR and LF,
    // and non-ASCII bytes are refused. Where char is signed, bytes from 0x80 up are negative and
    // already fail the first test; the cast covers the other platforms.
    for (const char c : out.host)
        if (c <= ' ' || c == '/' || c == '\\' || static_cast<unsigned char>(c) >= 0x7f) return std::nullopt;
    out.port = out.secure ? 443 : 80;
    if (!port.empty()) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be digits: "80a" stops early, "65536" is over the range, and a
        // number too big for unsigned comes back as an error in ec.
        if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
        out.port = static_cast<std::uint16_t>(value);
    }
    // The target goes into the HTTP request line, where a space or a line break would end it
    // early.
    for (const char c : out.target)
        if (c <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return std::nullopt;
    return out;
}

// Judges the text alone and resolves nothing: a name other than "localhost" answers false even if
// it would resolve to 127.0.0.1.
bool WebSocketUri::IsLoopback() const {
    if (TextUtil::ToLowerInvariant(host) == "localhost") return true;
    error_code ec;
    const auto address = net::ip::make_address(host, ec);
    return !ec && address.is_loopback();
}

struct WebSocketClient::Impl {
    using Plain = websocket::stream<beast::tcp_stream>;
    using Secure = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    // Declared first and so destroyed last: the work guard and the streams below refer to it.
    net::io_context io;
    // Keeps io.run() from returning while nothing is queued, as between construction and Connect.
    // Dispose ends the loop with stop(), which works in spite of the guard.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> work{net::make_work_guard(io)};
    std::unique_ptr<Thread> thread;
    ssl::context tls{ssl::context::tls_client};
    // Empty until Connect builds the stream for the scheme. It is used on the connection's thread
    // only; the unique_ptr gives the stream a fixed address, which completion handlers hold by
    // reference.
    std::variant<std::monostate, std::unique_ptr<Plain>, std::unique_ptr<Secure>> socket;

    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::string> subProtocols;
    std::chrono::seconds keepAlive{0};
    std::string caFile;

    // The description of the peer's close frame (the stream's own copy is not kept past the
    // close); on the connection's thread.
    std::string peerCloseReason;
    // Set when our close handshake has ended, with the peer's answer (guarded by mutex).
    bool closeFinished = false;
    std::optional<std::uint16_t> peerCloseCode;

    // Atomic because State() reads it without the mutex while other calls change it.
    std::atomic<WebSocketClientState> state{WebSocketClientState::None};
    std::mutex mutex;
    std::condition_variable changed;
    bool disposed = false;   // guarded by mutex
    bool ioStopped = false;  // guarded by mutex

    struct Outcome {
        bool done = false;
        error_code ec;
        std::size_t bytes = 0;
    };

    // Runs `op` on the connection's thread and waits for the completion it is handed; a
    // connection disposed meanwhile answers operation_aborted.
    template <typename Op>
    Outcome Await(Op op) {
        // Shared with the completion handler, because this call may return on ioStopped while an
        // unfinished handler still holds it.
        auto outcome = std::make_shared<Outcome>();
        {
            // The check and the post happen under one lock, as in Dispose. An operation is
            // therefore either queued ahead of the handler that stops the loop or refused here.
            std::lock_guard lock(mutex);
            if (disposed) return {true, net::error::operation_aborted, 0};
            net::post(io, [this, op = std::move(op), outcome]() mutable {
                op([this, outcome](error_code ec, std::size_t bytes) {
                    {
                        std::lock_guard lock(mutex);
                        outcome->done = true;
                        outcome->ec = ec;
                        outcome->bytes = bytes;
                    }
                    // All, not one: a Receive and a Send may both be waiting on this condition,
                    // each for its own outcome.
                    changed.notify_all();
                });
            });
        }
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return outcome->done || ioStopped; });
        // A finished outcome wins over the stop, so an operation that completed just before
        // Dispose still reports its real result.
        if (!outcome->done) return {true, net::error::operation_aborted, 0};
        return *outcome;
    }

    template <typename F>
    Outcome OnSocket(F f) {
        // The lambda passed in is compiled for both stream types and runs for the one in use.
        // Before Connect has built a stream the answer is not_connected.
        return Await([this, f = std::move(f)](auto done) mutable {
            if (auto* plain = std::get_if<std::unique_ptr<Plain>>(&socket))
                f(**plain, std::move(done));
            else if (auto* secure = std::get_if<std::unique_ptr<Secure>>(&socket))
                f(**secure, std::move(done));
            else
                done(net::error::not_connected, 0);
        });
    }

    // Closes the TCP socket without a TLS or WebSocket goodbye. Runs on the connection's thread,
    // since a socket must not be used from two threads at once.
    void CloseSocket() {
        error_code ignored;
        if (auto* plain = std::get_if<std::unique_ptr<Plain>>(&socket))
            beast::get_lowest_layer(**plain).socket().close(ignored);
        if (auto* secure = std::get_if<std::unique_ptr<Secure>>(&socket))
            beast::get_lowest_layer(**secure).socket().close(ignored);
    }

    template <typename Stream>
    void Configure(Stream& ws, const std::string& host) {
        // Turns off the deadline that Connect set on the TCP layer. From here the WebSocket stream
        // keeps its own time-outs, and the old deadline would otherwise cut off a connection that
        // is in order.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = kHandshakeTimeout;
        // An interval of 0 means no idle limit and no pings, so a silent peer does not end the
        // connection. An interval of 20 sets a 20 second idle limit and turns on the stream's
        // pings.
        timeout.idle_timeout = keepAlive.count() > 0
                                   ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(keepAlive)
                                   : websocket::stream_base::none();
        timeout.keep_alive_pings = keepAlive.count() > 0;
        ws.set_option(timeout);
        ws.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
            if (kind == websocket::frame_type::close) peerCloseReason = std::string(payload);
        });
        auto headersCopy = headers;
        std::string protocols;
        for (const auto& name : subProtocols) protocols += (protocols.empty() ? "" : ", ") + name;
        // The decorator runs later, while the handshake request is being built, so it owns copies
        // of what it needs. Because set() replaces a field, the last of two headers with the same
        // name wins. Sub-protocols "a" and "b" go out as one header, "a, b".
        ws.set_option(websocket::stream_base::decorator([headersCopy, protocols](websocket::request_type& request) {
            for (const auto& [name, value] : headersCopy) request.set(name, value);
            if (!protocols.empty()) request.set(beast::http::field::sec_websocket_protocol, protocols);
        }));
        (void)host;
    }
};

WebSocketClient::WebSocketClient() : impl_(std::make_shared<Impl>()) {
    impl_->thread = std::make_unique<Thread>("WebSocket");
    // The raw pointer stays valid because the destructor goes through Dispose, which joins this
    // thread before the client lets go of the Impl.
    impl_->thread->Start([impl = impl_.get()](std::stop_token) { impl->io.run(); });
}

WebSocketClient::~WebSocketClient() {
    Dispose();
}

void WebSocketClient::SetRequestHeader(std::string name, std::string value) {
    impl_->headers.emplace_back(std::move(name), std::move(value));
}

void WebSocketClient::AddSubProtocol(std::string name) {
    impl_->subProtocols.push_back(std::move(name));
}

void WebSocketClient::SetKeepAliveInterval(std::chrono::seconds interval) {
    impl_->keepAlive = interval;
}

void WebSocketClient::SetExtraCaFile(std::string path) {
    impl_->caFile = std::move(path);
}

void WebSocketClient::Connect(const std::string& uri) {
    Impl& impl = *impl_;
    // Does not return: it throws, so each stage below can rely on the one before having succeeded.
    auto fail = [&](const std::string& why) {
        impl.state = WebSocketClientState::Aborted;
        throw WebSocketError(why);
    };
    const auto parsed = WebSocketUri::Parse(uri);
    if (!parsed) fail("The address is not a ws or wss address: " + uri);
    impl.state = WebSocketClientState::Connecting;

    tcp::resolver::results_type endpoints;
    tcp::resolver resolver(impl.io);
    // The lambdas of Connect capture locals by reference. That holds because Await does not return
    // before the completion has run or the connection's thread has ended.
    auto outcome = impl.Await([&](auto done) {
        resolver.async_resolve(parsed->host, std::to_string(parsed->port),
                               [&endpoints, done](error_code ec, tcp::resolver::results_type results) {
                                   endpoints = std::move(results);
                                   done(ec, 0);
                               });
    });
    if (outcome.ec) fail("Cannot resolve " + parsed->host + ": " + outcome.ec.message());

    outcome = impl.Await([&](auto done) {
        try {
            if (parsed->secure) {
                // verify_peer makes OpenSSL check the certificate chain. That the certificate
                // belongs to this host is a separate check, set up below, and both must be in
                // place before the handshake starts.
                impl.tls.set_verify_mode(ssl::verify_peer);
                impl.tls.set_default_verify_paths();
                if (!impl.caFile.empty()) impl.tls.load_verify_file(impl.caFile);
                auto ws = std::make_unique<Impl::Secure>(impl.io, impl.tls);
                SSL* handle = ws->next_layer().native_handle();
                X509_VERIFY_PARAM* param = SSL_get0_param(handle);
                // An IP address is matched against the certificate's address entries. A name is
                // sent as SNI, which does not allow address literals, so the server can pick its
                // certificate, and is then matched against the certificate's names.
                if (IsIpLiteral(parsed->host)) {
                    X509_VERIFY_PARAM_set1_ip_asc(param, parsed->host.c_str());
                } else {
                    SSL_set_tlsext_host_name(handle, parsed->host.c_str());
                    X509_VERIFY_PARAM_set1_host(param, parsed->host.c_str(), 0);
                }
                impl.socket = std::move(ws);
            } else {
                impl.socket = std::make_unique<Impl::Plain>(impl.io);
            }
        } catch (const boost::system::system_error& e) {
            // A CA file that fails to load, for example, throws here on the connection's thread.
            // Passing the code to done makes Connect report it; left uncaught, the exception would
            // leave io.run().
            done(e.code(), 0);
            return;
        }
        auto connect = [&, done](auto& ws) {
            // The clock starts after the name has been resolved. It stays set through the TLS
            // handshake, so TCP connect and TLS together get 30 seconds.
            beast::get_lowest_layer(ws).expires_after(kHandshakeTimeout);
            beast::get_lowest_layer(ws).async_connect(endpoints,
                                                      [done](error_code ec, const tcp::endpoint&) { done(ec, 0); });
        };
        if (auto* secure = std::get_if<std::unique_ptr<Impl::Secure>>(&impl.socket))
            connect(**secure);
        else
            connect(*std::get<std::unique_ptr<Impl::Plain>>(impl.socket));
    });
    if (outcome.ec) fail("Cannot connect to " + uri + ": " + outcome.ec.message());

    if (parsed->secure) {
        outcome = impl.OnSocket([](auto& ws, auto done) {
            // Both versions of this lambda are compiled, and the plain stream has no TLS layer to
            // call, hence the compile-time branch.
            if constexpr (std::is_same_v<std::decay_t<decltype(ws)>, Impl::Secure>)
                ws.next_layer().async_handshake(ssl::stream_base::client, [done](error_code ec) { done(ec, 0); });
            else
                done(error_code{}, 0);
        });
        if (outcome.ec) fail("TLS handshake with " + uri + " failed: " + outcome.ec.message());
    }

    // Parse removed the brackets of an IPv6 literal, so a colon in the host means they must be put
    // back: "::1" with port 9000 becomes "[::1]:9000". The port is written even when it is the
    // default.
    const std::string hostHeader =
        (parsed->host.find(':') != std::string::npos ? "[" + parsed->host + "]" : parsed->host) + ":" +
        std::to_string(parsed->port);
    outcome = impl.OnSocket([&impl, hostHeader, target = parsed->target, host = parsed->host](auto& ws, auto done) {
        // Has to come before the handshake, which uses the time-out and the request decorator set
        // here.
        impl.Configure(ws, host);
        ws.async_handshake(hostHeader, target, [done](error_code ec) { done(ec, 0); });
    });
    if (outcome.ec) fail("WebSocket handshake with " + uri + " failed: " + outcome.ec.message());
    impl.state = WebSocketClientState::Open;
}

// Returns what one read delivers, so a 5000 byte message with a 4096 byte buffer takes at least
// two calls, and only the last has endOfMessage set. The stream writes straight into the caller's
// buffer, which the blocking call keeps in use until the read has ended.
WebSocketReceiveResult WebSocketClient::Receive(std::span<std::uint8_t> buffer) {
    Impl& impl = *impl_;
    WebSocketReceiveResult result;
    const auto outcome = impl.OnSocket([&impl, &result, buffer](auto& ws, auto done) {
        ws.async_read_some(
            net::buffer(buffer.data(), buffer.size()), [&impl, &ws, &result, done](error_code ec, std::size_t n) {
                // Read here, on the connection's thread, before the next operation can change them.
                if (!ec) {
                    result.endOfMessage = ws.is_message_done();
                    result.type = ws.got_text() ? WebSocketMessageType::Text : WebSocketMessageType::Binary;
                } else if (ec == websocket::error::closed) {
                    const auto& reason = ws.reason();
                    // A close frame may carry no status; closeStatus then stays empty.
                    if (reason.code != websocket::close_code::none)
                        result.closeStatus = static_cast<std::uint16_t>(reason.code);
                    result.closeDescription = impl.peerCloseReason;
                }
                done(ec, n);
            });
    });
    if (outcome.ec == net::error::operation_aborted && impl.state == WebSocketClientState::CloseSent) {
        // Our close took the read over: its end is the peer's answer.
        std::unique_lock lock(impl.mutex);
        // The read can end before the close does, so wait for CloseOutput's handler to store the
        // peer's code. If Dispose stops the loop first, the call falls through to the error path
        // below.
        impl.changed.wait(lock, [&] { return impl.closeFinished || impl.ioStopped; });
        if (impl.closeFinished) {
            result.type = WebSocketMessageType::Close;
            result.endOfMessage = true;
            result.closeStatus = impl.peerCloseCode;
            result.closeDescription = impl.peerCloseReason;
            impl.state = WebSocketClientState::Closed;
            return result;
        }
    }
    if (outcome.ec == websocket::error::closed) {
        result.type = WebSocketMessageType::Close;
        result.endOfMessage = true;
        // If our close went out first, both sides have now closed. Otherwise the peer began, and
        // the state says CloseReceived.
        impl.state = impl.state == WebSocketClientState::CloseSent ? WebSocketClientState::Closed
                                                                   : WebSocketClientState::CloseReceived;
        return result;
    }
    if (outcome.ec) {
        impl.state = WebSocketClientState::Aborted;
        throw WebSocketError(outcome.ec.message());
    }
    result.count = outcome.bytes;
    return result;
}

void WebSocketClient::Send(std::span<const std::uint8_t> bytes, WebSocketMessageType type, bool endOfMessage) {
    // Refused before anything is posted, so the connection is not affected.
    if (type == WebSocketMessageType::Close) throw WebSocketError("A close is sent with CloseOutput");
    const auto outcome = impl_->OnSocket([bytes, type, endOfMessage](auto& ws, auto done) {
        // The flag sets the type of a message's first frame; further pieces go out as continuation
        // frames. With endOfMessage false the message stays open for the next Send.
        ws.text(type == WebSocketMessageType::Text);
        ws.async_write_some(endOfMessage, net::buffer(bytes.data(), bytes.size()), done);
    });
    if (outcome.ec) throw WebSocketError(outcome.ec.message());
}

void WebSocketClient::CloseOutput(std::uint16_t status, const std::string& description) {
    // Set before the close is posted: a Receive that the close interrupts looks for this state to
    // tell a closing connection from a failed one.
    impl_->state = WebSocketClientState::CloseSent;
    const auto outcome = impl_->OnSocket([this, status, description](auto& ws, auto done) {
        // A close frame carries at most 123 bytes of description.
        const websocket::close_reason reason(
            static_cast<websocket::close_code>(status),
            beast::string_view(description.data(),
                               std::min<std::size_t>(description.size(), websocket::reason_string::max_size_n)));
        // async_close sends the frame and then reads until the peer's close frame arrives, so this
        // call waits for the answer. The handler sets closeFinished on failure too; otherwise a
        // Receive waiting for it would hang.
        ws.async_close(reason, [&ws, impl = impl_.get(), done](error_code ec) {
            {
                std::lock_guard lock(impl->mutex);
                impl->closeFinished = true;
                if (ws.reason().code != websocket::close_code::none)
                    impl->peerCloseCode = static_cast<std::uint16_t>(ws.reason().code);
            }
            impl->changed.notify_all();
            done(ec, 0);
        });
    });
    // An aborted close is not reported as an error, for instance when Dispose drops the connection
    // while the peer's answer is awaited.
    if (outcome.ec && outcome.ec != net::error::operation_aborted) throw WebSocketError(outcome.ec.message());
}

WebSocketClientState WebSocketClient::State() const {
    return impl_->state.load();
}

void WebSocketClient::Dispose() {
    Impl& impl = *impl_;
    {
        std::lock_guard lock(impl.mutex);
        // Makes a second call harmless, such as the destructor's after an explicit Dispose.
        if (impl.disposed) return;
        impl.disposed = true;
        net::post(impl.io, [&impl] {
            impl.CloseSocket();
            impl.io.stop();
        });
    }
    // Joining before ioStopped is set matters: once waiting calls are released they return and
    // their locals vanish, so no handler may still be running that writes to them.
    impl.thread->Join();
    {
        std::lock_guard lock(impl.mutex);
        impl.ioStopped = true;
    }
    impl.changed.notify_all();
    // A client that never tried to connect keeps None; other states, Aborted included, become
    // Closed.
    if (impl.state != WebSocketClientState::None) impl.state = WebSocketClientState::Closed;
}

}  // namespace Host
