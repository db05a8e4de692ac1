// Host::Testing::StartListening: serves a bound test server on a thread of its own and returns once
// the server is accepting. Stopping a server whose thread has not begun to listen yet does nothing,
// after which that thread would wait for a connection for ever; waiting here closes that window.
// Include it only from the sources that run an HTTP test server.
#pragma once

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Host::Testing {

inline std::thread StartListening(httplib::Server& server) {
    std::thread thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            server.stop();
            thread.detach();
            throw std::runtime_error("the test server did not start listening");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return thread;
}

}  // namespace Host::Testing
