// Host::LoopbackCatcher: an HTTP listener on 127.0.0.1 that serves the first request reaching its
// port and no other: the request line and headers are read (up to a cap) and handed to the
// handler, whose response is written before the connection closes. A connection that closes
// without sending anything (a browser's speculative one) is not a request. Built for the redirect
// of a desktop login in the system browser. Any thread; the handler runs on the catcher's thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Host {

class Socket;

class LoopbackCatcher {
public:
    struct Request {
        std::string method;
        // The request target as received ("/?code=...&state=...").
        std::string target;
        // "http://" + the Host header (else "localhost:<port>") + the target.
        std::string url;
        // The request was over the cap or unreadable: it was answered 431 or 400, and the other
        // fields are empty.
        bool refused = false;
    };
    struct Response {
        int status = 200;
        std::string contentType = "text/html";
        std::string body;
    };
    using Handler = std::function<Response(const Request&)>;

    // Binds 127.0.0.1:`port` and starts waiting for one connection; throws SocketException when
    // the port cannot be bound (in use, no permission). `maxRequestBytes` caps the request line
    // and headers together.
    LoopbackCatcher(int port, Handler handler, std::size_t maxRequestBytes);
    ~LoopbackCatcher();
    LoopbackCatcher(const LoopbackCatcher&) = delete;
    LoopbackCatcher& operator=(const LoopbackCatcher&) = delete;

    // Stops waiting, lets a request being served finish, and frees the port. Idempotent; not from
    // the handler.
    void Stop();
    int Port() const { return port_; }

private:
    void Run();
    // False when the connection sent nothing.
    bool Serve(Socket& connection);

    int port_;
    Handler handler_;
    std::size_t maxRequestBytes_;
    std::shared_ptr<Socket> listener_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace Host
