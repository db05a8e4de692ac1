// Host::Testing::Services::ContentServer: a folder served over plain HTTP/1.1 on 127.0.0.1 and an
// ephemeral port, GET by path, for download tests. It answers "Range: bytes=N-" and "bytes=N-M"
// itself (206 with Content-Range, 416 past the end), exactly as scripted: it can ignore Range
// (the whole file with 200), omit Content-Length (the body then ends with the connection), fail
// the next N requests with a status, and hold the next N after a number of body bytes until
// Release (never longer than the hold bound). Every request is counted and kept. A socket server
// of its own, so that nothing answers a range on its behalf. Any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Host::Testing::Services {

struct ContentRequest {
    std::string method;
    std::string path;
    std::string range;  // the "Range" header, "" when absent
    int status = 0;     // 0 while it is being answered
};

class ContentServer {
public:
    explicit ContentServer(std::string folder, std::chrono::milliseconds holdBound = std::chrono::seconds(10));
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds 127.0.0.1 on an ephemeral port and starts serving; false when no port could be bound.
    bool Start();
    // Releases held answers, closes every connection and joins the threads; also the destructor.
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(std::string_view path) const;
    const std::string& Folder() const { return folder_; }

    // Scripts for every later request.
    void IgnoreRange(bool ignore);
    void OmitContentLength(bool omit);
    // One-shot scripts: the next `count` requests are answered `status` with a short text body.
    void FailNext(int count, int status = 500);
    // The next `count` answers stop after `afterBytes` bytes of body until Release.
    void HoldNext(int count, std::uint64_t afterBytes);
    void Release();
    // Waits until at least `count` answers wait in a hold at once; false on time-out.
    bool WaitForHeld(int count, std::chrono::milliseconds timeout) const;

    std::vector<ContentRequest> Requests() const;
    // Requests whose path is `path`.
    std::size_t RequestCount(std::string_view path) const;

private:
    void Accept();
    void Serve(int socket);
    // Answers one request read from `socket`; false when the connection must close.
    bool Answer(int socket, const std::string& head);
    void Hold();

    std::string folder_;
    std::chrono::milliseconds holdBound_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::thread> connections_;
    std::set<int> sockets_;
    std::vector<ContentRequest> requests_;
    bool ignoreRange_ = false;
    bool omitContentLength_ = false;
    int failNext_ = 0;
    int failStatus_ = 500;
    int holdNext_ = 0;
    std::uint64_t holdAfter_ = 0;
    int held_ = 0;
    std::uint64_t releases_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace Host::Testing::Services
