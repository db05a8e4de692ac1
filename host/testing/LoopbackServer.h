// Host::Testing::LoopbackServer: a real HTTP (or self-signed HTTPS) server on 127.0.0.1 and an
// ephemeral port, for web request tests. Routes run on the server's threads; the destructor
// releases held routes, stops the server and joins its threads.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "host/base/EnumNames.h"

namespace Host::Testing {

class LoopbackServer {
public:
    enum class Kind { Http, SelfSignedTls };

    explicit LoopbackServer(Kind kind = Kind::Http);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Routes are registered on this before Start.
    httplib::Server& Routes() { return *server_; }
    // A GET route that sends `body` (with its full Content-Length) up to byte `heldAfter`, then
    // holds the rest back until Release: a slow server for time-outs, aborts and progress.
    void AddHeldRoute(const std::string& path, std::string body, std::size_t heldAfter);
    // Lets every held response finish.
    void Release();

    // Binds and starts serving; false when no port could be bound.
    bool Start();
    int Port() const { return port_; }
    // "http://127.0.0.1:<port><path>" (https for the TLS kind).
    std::string Url(std::string_view path) const;

    // `size` bytes of a repeating, position-dependent pattern.
    static std::string PatternBody(std::size_t size);
    // A port on 127.0.0.1 that nothing listens on (bound once, then closed).
    static int ClosedPort();

private:
    Kind kind_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
};
HOST_ENUM_NAMES(LoopbackServer::Kind, Http, SelfSignedTls);

}  // namespace Host::Testing
