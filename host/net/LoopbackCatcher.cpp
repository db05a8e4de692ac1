#include "host/net/LoopbackCatcher.h"

#include <chrono>
#include <span>
#include <utility>
#include <vector>

#include "host/base/Text.h"
#include "host/net/IpAddress.h"
#include "host/net/Socket.h"
#include "host/net/SocketError.h"

namespace Host {

namespace {

constexpr auto kReadWait = std::chrono::seconds(10);
// How often the waiting thread looks whether it is to stop.
constexpr auto kAcceptWait = std::chrono::milliseconds(50);

const char* ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 431: return "Request Header Fields Too Large";
        default: return "Status";
    }
}

void Write(Socket& connection, const LoopbackCatcher::Response& response) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonOf(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    const std::string whole = head + response.body;
    try {
        connection.SendAll(std::span(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()));
    } catch (const SocketException&) {
        // The browser went away: nothing more to do.
    }
}

}  // namespace

LoopbackCatcher::LoopbackCatcher(int port, Handler handler, std::size_t maxRequestBytes)
    : port_(port), handler_(std::move(handler)), maxRequestBytes_(maxRequestBytes) {
    listener_ = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    listener_->Bind({IpAddress::Loopback(), port});
    listener_->Listen(4);
    thread_ = std::thread([this] { Run(); });
}

LoopbackCatcher::~LoopbackCatcher() {
    Stop();
}

void LoopbackCatcher::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_) listener_->Close();
}

void LoopbackCatcher::Run() {
    while (!stopping_) {
        if (!listener_->Poll(kAcceptWait, SelectMode::SelectRead)) continue;
        std::shared_ptr<Socket> connection;
        try {
            connection = listener_->Accept();
        } catch (const SocketException&) {
            continue;
        }
        const bool served = Serve(*connection);
        connection->Close();
        if (served) return;
    }
}

bool LoopbackCatcher::Serve(Socket& connection) {
    std::string received;
    std::vector<std::uint8_t> buffer(2048);
    std::size_t end = std::string::npos;
    while ((end = received.find("\r\n\r\n")) == std::string::npos && received.size() <= maxRequestBytes_) {
        if (stopping_ || !connection.Poll(kReadWait, SelectMode::SelectRead)) break;
        SocketError error = SocketError::Success;
        const int count = connection.Receive(buffer, error);
        if (count <= 0) break;
        received.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count));
    }
    if (received.empty()) return false;
    Request request;
    const bool tooLarge = end == std::string::npos ? received.size() > maxRequestBytes_ : end + 4 > maxRequestBytes_;
    const std::size_t lineEnd = received.find("\r\n");
    const std::string line = lineEnd == std::string::npos ? std::string() : received.substr(0, lineEnd);
    const std::size_t firstBlank = line.find(' ');
    const std::size_t secondBlank = firstBlank == std::string::npos ? firstBlank : line.find(' ', firstBlank + 1);
    if (tooLarge || end == std::string::npos || secondBlank == std::string::npos) {
        request.refused = true;
        handler_(request);
        Write(connection, {tooLarge ? 431 : 400, "text/plain", tooLarge ? "request too large" : "bad request"});
        return true;
    }
    request.method = line.substr(0, firstBlank);
    request.target = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    std::string host = "localhost:" + std::to_string(port_);
    for (std::size_t at = lineEnd + 2; at < end;) {
        const std::size_t next = received.find("\r\n", at);
        const std::string header = received.substr(at, next - at);
        const std::size_t colon = header.find(':');
        if (colon != std::string::npos &&
            TextUtil::Equals(header.substr(0, colon), "host", TextUtil::StringComparison::OrdinalIgnoreCase))
            host = TextUtil::Trim(header.substr(colon + 1));
        at = next + 2;
    }
    request.url = "http://" + host + request.target;
    Write(connection, handler_(request));
    return true;
}

}  // namespace Host
