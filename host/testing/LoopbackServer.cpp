#include "host/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace Host::Testing {

LoopbackServer::LoopbackServer() {
    // One request per connection, so that a client's idle connection never keeps a server thread
    // (and the shutdown) waiting.
    server_.set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() {
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::AddHeldRoute(const std::string& path, std::string body, std::size_t heldAfter) {
    auto shared = std::make_shared<const std::string>(std::move(body));
    heldAfter = std::min(heldAfter, shared->size());
    server_.Get(path, [this, shared, heldAfter](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            shared->size(), "application/octet-stream",
            [this, shared, heldAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= heldAfter) {
                    std::unique_lock lock(mutex_);
                    released_.wait(lock, [this] { return isReleased_; });
                }
                const std::size_t end = offset < heldAfter ? std::min(offset + length, heldAfter) : offset + length;
                return sink.write(shared->data() + offset, std::min(end, shared->size()) - offset);
            });
    });
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        isReleased_ = true;
    }
    released_.notify_all();
}

bool LoopbackServer::Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return true;
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string LoopbackServer::PatternBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return body;
}

int LoopbackServer::ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace Host::Testing
