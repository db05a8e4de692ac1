// Host::Testing::StartListening: serves a bound test server on a thread of its own and returns once
// the server is accepting. Stopping a server whose thread has not begun to listen yet does nothing,
// after which that thread would wait for a connection for ever; waiting here closes that window.
// Host::Testing::RawExchange: bytes sent to a local port as they stand, and what comes back.
// Include it only from the sources that run an HTTP test server.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Host::Testing {

// Sends `bytes` to 127.0.0.1:`port` and gives what comes back until the server closes; `endError`
// gets how the reading ended: 0 at the end of the stream, else the error (ECONNRESET for a reset).
inline std::string RawExchange(int port, const std::string& bytes, int* endError = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(n));
        if (endError) *endError = n < 0 ? errno : 0;
    }
    ::close(fd);
    return reply;
}

namespace Detail {

// Waits until `server` accepts, at most ten seconds; answers whether it does.
inline bool AwaitListening(httplib::Server& server) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The server library makes its table of request methods on first use, a static of its own whose
// first-use check a race checker cannot see inside the library: a worker finding the table made by
// another thread looks to it like a race. Made here once a process, by a server of its own that
// serves each connection on its listening thread and refuses one request, before any test server
// runs; the caller waits until it has.
inline void MakeTheLibrarysRequestTables() {
    class ServeHere : public httplib::TaskQueue {
    public:
        explicit ServeHere(std::promise<void>& served) : served_(served) {}
        void enqueue(std::function<void()> serve) override {
            serve();
            if (!answered_) served_.set_value();
            answered_ = true;
        }
        void shutdown() override {}

    private:
        std::promise<void>& served_;
        bool answered_ = false;
    };
    std::promise<void> served;
    std::future<void> done = served.get_future();
    httplib::Server server;
    server.new_task_queue = [&served] { return new ServeHere(served); };
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    std::thread thread([&server] { server.listen_after_bind(); });
    if (AwaitListening(server)) {
        RawExchange(port, "REFUSED / HTTP/1.1\r\n\r\n");
        done.wait_for(std::chrono::seconds(10));
    }
    server.stop();
    thread.join();
}

}  // namespace Detail

inline std::thread StartListening(httplib::Server& server) {
    static std::once_flag tablesMade;
    std::call_once(tablesMade, Detail::MakeTheLibrarysRequestTables);
    std::thread thread([&server] { server.listen_after_bind(); });
    if (!Detail::AwaitListening(server)) {
        server.stop();
        thread.detach();
        throw std::runtime_error("the test server did not start listening");
    }
    return thread;
}

}  // namespace Host::Testing
