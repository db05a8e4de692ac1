#include "host/testing/services/ContentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <optional>

#include "host/base/AsciiText.h"

namespace Host::Testing::Services {

namespace {

// A request head beyond this many bytes closes the connection.
constexpr std::size_t kMaxHeadBytes = 16u << 10;

bool SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool SendFile(int socket, int file, std::uint64_t offset, std::uint64_t length) {
    auto at = static_cast<off_t>(offset);
    while (length > 0) {
        const ssize_t sent = ::sendfile(socket, file, &at, std::min<std::uint64_t>(length, 1u << 30));
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (sent <= 0) return false;
        length -= static_cast<std::uint64_t>(sent);
    }
    return true;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "bytes=N-" or "bytes=N-M" as [first, last]; none for anything else (then the range is ignored).
std::optional<std::pair<std::uint64_t, std::optional<std::uint64_t>>> ParseRange(std::string_view value) {
    if (value.substr(0, 6) != "bytes=") return std::nullopt;
    value.remove_prefix(6);
    const auto dash = value.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = ParseNumber(value.substr(0, dash));
    if (!first) return std::nullopt;
    if (dash + 1 == value.size()) return std::pair{*first, std::optional<std::uint64_t>{}};
    const auto last = ParseNumber(value.substr(dash + 1));
    if (!last || *last < *first) return std::nullopt;
    return std::pair{*first, last};
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

ContentServer::ContentServer(std::string folder, std::chrono::milliseconds holdBound)
    : folder_(std::move(folder)), holdBound_(holdBound) {}

ContentServer::~ContentServer() {
    Stop();
}

bool ContentServer::Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
    return true;
}

void ContentServer::Stop() {
    if (stopping_.exchange(true)) return;
    Release();
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        for (int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
        connections.swap(connections_);
    }
    for (auto& thread : connections) thread.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

std::string ContentServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void ContentServer::IgnoreRange(bool ignore) {
    std::lock_guard lock(mutex_);
    ignoreRange_ = ignore;
}

void ContentServer::OmitContentLength(bool omit) {
    std::lock_guard lock(mutex_);
    omitContentLength_ = omit;
}

void ContentServer::FailNext(int count, int status) {
    std::lock_guard lock(mutex_);
    failNext_ = count;
    failStatus_ = status;
}

void ContentServer::HoldNext(int count, std::uint64_t afterBytes) {
    std::lock_guard lock(mutex_);
    holdNext_ = count;
    holdAfter_ = afterBytes;
}

void ContentServer::Release() {
    std::lock_guard lock(mutex_);
    ++releases_;
    changed_.notify_all();
}

bool ContentServer::WaitForHeld(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return held_ >= count; });
}

std::vector<ContentRequest> ContentServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t ContentServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const ContentRequest& r) { return r.path == path; }));
}

void ContentServer::Accept() {
    while (!stopping_) {
        pollfd watch{listener_, POLLIN, 0};
        if (::poll(&watch, 1, 50) <= 0) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(socket);
            break;
        }
        sockets_.insert(socket);
        connections_.emplace_back([this, socket] { Serve(socket); });
    }
}

void ContentServer::Serve(int socket) {
    // sendfile raises SIGPIPE at a client that has gone; it is kept pending on this thread instead.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    std::string buffer;
    char chunk[4096];
    bool open = true;
    while (open && !stopping_) {
        const auto end = buffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            const std::string head = buffer.substr(0, end);
            buffer.erase(0, end + 4);
            open = Answer(socket, head);
            continue;
        }
        if (buffer.size() > kMaxHeadBytes) break;
        pollfd watch{socket, POLLIN, 0};
        if (::poll(&watch, 1, 50) == 0) continue;
        const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
    std::lock_guard lock(mutex_);
    sockets_.erase(socket);
    ::close(socket);
}

void ContentServer::Hold() {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = releases_;
    ++held_;
    changed_.notify_all();
    changed_.wait_for(lock, holdBound_, [&] { return releases_ != seen || stopping_; });
    --held_;
}

bool ContentServer::Answer(int socket, const std::string& head) {
    // The request line and the headers this server reads.
    const auto lineEnd = head.find("\r\n");
    const std::string_view line = std::string_view(head).substr(0, lineEnd);
    const auto s1 = line.find(' ');
    const auto s2 = line.find(' ', s1 == std::string_view::npos ? 0 : s1 + 1);
    ContentRequest request;
    bool closeAfter = false;
    if (s1 != std::string_view::npos && s2 != std::string_view::npos) {
        request.method = std::string(line.substr(0, s1));
        request.path = std::string(line.substr(s1 + 1, s2 - s1 - 1));
        request.path = request.path.substr(0, request.path.find('?'));
    }
    std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        const auto next = std::min(head.find("\r\n", at), head.size());
        const std::string_view header = std::string_view(head).substr(at, next - at);
        const auto colon = header.find(':');
        if (colon != std::string_view::npos) {
            const auto name = header.substr(0, colon);
            const auto value = TrimAscii(header.substr(colon + 1));
            if (EqualsIgnoreAsciiCase(name, "Range")) request.range = std::string(value);
            if (EqualsIgnoreAsciiCase(name, "Connection") && EqualsIgnoreAsciiCase(value, "close")) closeAfter = true;
        }
        at = next + 2;
    }

    std::size_t index = 0;
    bool ignoreRange = false, omitLength = false, hold = false;
    std::optional<int> fail;
    std::uint64_t holdAfter = 0;
    {
        std::lock_guard lock(mutex_);
        index = requests_.size();
        requests_.push_back(request);
        ignoreRange = ignoreRange_;
        omitLength = omitContentLength_;
        if (failNext_ > 0) {
            --failNext_;
            fail = failStatus_;
        } else if (holdNext_ > 0) {
            --holdNext_;
            hold = true;
            holdAfter = holdAfter_;
        }
        changed_.notify_all();
    }
    const auto finish = [&](int status) {
        std::lock_guard lock(mutex_);
        requests_[index].status = status;
        changed_.notify_all();
    };
    const auto answerText = [&](int status, const std::string& extra) {
        const std::string body = std::string(Reason(status)) + "\n";
        finish(status);
        return SendAll(socket, "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" + extra +
                                   "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\n\r\n" + body) &&
               !closeAfter;
    };

    if (request.method.empty() || request.path.empty() || request.path[0] != '/') return answerText(400, "") && false;
    if (fail) return answerText(*fail, "");
    if (request.method != "GET") return answerText(405, "");
    // Only paths inside the folder: no parent steps, nothing but regular files.
    if (request.path.find("/../") != std::string::npos || request.path.ends_with("/..")) return answerText(404, "");
    const std::string filePath = folder_ + request.path;
    const int file = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file < 0 || ::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (file >= 0) ::close(file);
        return answerText(404, "");
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t first = 0;
    std::uint64_t length = size;
    int status = 200;
    std::string extra;
    if (const auto range = ignoreRange ? std::nullopt : ParseRange(request.range)) {
        if (range->first >= size) {
            ::close(file);
            return answerText(416, "Content-Range: bytes */" + std::to_string(size) + "\r\n");
        }
        first = range->first;
        const std::uint64_t last = std::min(range->second.value_or(size - 1), size - 1);
        length = last - first + 1;
        status = 206;
        extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                std::to_string(size) + "\r\n";
    }
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" + extra +
                           "Content-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n";
    // Without a length the body ends with the connection.
    if (omitLength) {
        response += "Connection: close\r\n\r\n";
    } else {
        response += "Content-Length: " + std::to_string(length) + "\r\n\r\n";
    }
    bool ok = SendAll(socket, response);
    if (ok && hold) {
        const std::uint64_t before = std::min(holdAfter, length);
        ok = SendFile(socket, file, first, before);
        first += before;
        length -= before;
        if (ok) Hold();
    }
    ok = ok && !stopping_ && SendFile(socket, file, first, length);
    ::close(file);
    finish(status);
    return ok && !omitLength && !closeAfter;
}

}  // namespace Host::Testing::Services
