// Host::Testing::Services::ServiceServer: one stand-in service on 127.0.0.1 and an ephemeral or a
// given port (HTTPS with a TlsIdentity, or plain HTTP). Every request is kept for reading back, and
// answers can be scripted per path: a fixed reply, failing the next N, closing the next N without
// an answer, or holding the next N until Release or until the hold bound ends; unscripted requests
// meet the server's faults (Faults.h), if any. Endpoints run on the server's threads; every member
// may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "host/testing/services/Faults.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Host::Testing::Services {

class TlsIdentity;

using Fields = std::vector<std::pair<std::string, std::string>>;

// The first value of `name` among `fields` (names compared exactly), none when absent.
std::optional<std::string> FieldValue(const Fields& fields, std::string_view name);

struct RecordedRequest {
    std::string service;  // the server's name
    std::string method;
    std::string path;     // without the query
    Fields query;         // percent-decoded, in order
    Fields form;          // the decoded fields of an application/x-www-form-urlencoded body, or
                          // the fields of a multipart one (in name order)
    Fields headers;
    std::string body;
    std::string remoteAddress;
    // The status answered; 0 while the request is open and for one closed without an answer.
    int status = 0;
    // The fault of the server's Faults the request met.
    Fault fault = Fault::None;
    // The parts of a multipart body (in name order), with their file names and types.
    struct Part {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };
    std::vector<Part> parts;

    std::optional<std::string> Query(std::string_view name) const { return FieldValue(query, name); }
    // Header names compared without case.
    std::optional<std::string> Header(std::string_view name) const;
    // The token of an "Authorization: Bearer <token>" header, "" for none.
    std::string Bearer() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Further response headers ("Location" of a redirect).
    Fields headers = {};
    // Ends the connection without any answer instead (a dropped connection).
    bool closeConnection = false;
};

// Thrown by an endpoint for a request it cannot read: answered 400 with {"error": message}.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerSettings {
    // Bodies above this many bytes are refused with 413.
    std::size_t maxBodyBytes = 8u << 20;
    // The longest a held request waits for Release.
    std::chrono::milliseconds holdBound{10000};
    // Requests served at once (held ones included).
    int threads = 4;
};

class ServiceServer {
public:
    // An endpoint's answer to a request already recorded.
    using Endpoint = std::function<Reply(const RecordedRequest&)>;

    // Plain HTTP when `tls` is null; otherwise the identity must outlive the server.
    ServiceServer(std::string name, const ServerSettings& settings, const TlsIdentity* tls);
    ~ServiceServer();
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    // Before Start. `method` is "GET", "POST", "PUT", "DELETE" or "*" (any); `pattern` is a
    // regular expression the whole path must match. A path no endpoint matches answers 404.
    void On(const std::string& method, const std::string& pattern, Endpoint endpoint);

    // Binds 127.0.0.1 on `port` (0: an ephemeral one) and starts serving; false when it could not
    // be bound.
    bool Start(int port = 0);
    // Releases held requests, stops serving and joins the threads; also done by the destructor.
    void Stop();

    // After Stop: another server took over this one's address on `port`, which Port() and Url() give.
    void HandOver(int port) { port_ = port; }

    const std::string& Name() const { return name_; }
    int Port() const { return port_; }
    bool IsTls() const { return tls_ != nullptr; }
    // "https://127.0.0.1:<port><path>" (http without TLS).
    std::string Url(std::string_view path = "") const;

    // Scripts, keyed by path: a key ending in '*' matches every path that begins with the rest.
    // One-shot scripts act in this order: hold, then close, then fail; a fixed reply replaces the
    // endpoint's own answer until cleared.
    void Answer(const std::string& path, Reply reply);
    void FailNext(const std::string& path, int count,
                  Reply failure = {500, R"({"success":false,"error":"scripted failure"})"});
    void CloseNext(const std::string& path, int count);
    void HoldNext(const std::string& path, int count);
    void ClearScripts();
    // Lets every request held now go on.
    void Release();
    // Requests waiting in a hold now.
    int HeldCount() const;

    // A request another server on this one's port took for it (a WebSocket server in its place):
    // recorded, answered by a fixed or failing script, else 404; the endpoints are not asked.
    Reply Take(RecordedRequest request);

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> Requests(std::string_view path) const;
    // Waits until at least `count` requests have arrived (answered or not); false on time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until at least `count` held requests wait at once; false on time-out.
    bool WaitForHeld(int count, std::chrono::milliseconds timeout) const;

    // Called once for every request, after its answer (or its closing) was decided.
    void SetObserver(std::function<void(const RecordedRequest&)> observer);

    // The faults played on every request no script takes, from now on (drawn with the faults'
    // seed); a stall waits for Release or the hold bound, then closes the connection.
    void SetFaults(const Faults& faults);

private:
    struct Script {
        std::optional<Reply> fixed;
        int failNext = 0;
        Reply failure;
        int closeNext = 0;
        int holdNext = 0;
    };

    void Serve(const Endpoint& endpoint, const httplib::Request& req, httplib::Response& res);
    void OnError(const httplib::Request& req, httplib::Response& res);
    std::size_t Record(const httplib::Request& req);
    void Finish(std::size_t index, int status);
    Script* FindScript(const std::string& path);
    // Takes the scripts that apply to a request: whether to hold it first, whether to close it
    // without an answer, and the reply that replaces the endpoint's own (none: the endpoint answers).
    void TakeScript(const std::string& path, bool& hold, bool& close, std::optional<Reply>& reply);
    void Hold();
    // The fault the next request meets (None without faults), and the latency before it.
    Fault DrawFault(std::chrono::milliseconds& latency);
    // Waits `latency`, less when the server stops.
    void Delay(std::chrono::milliseconds latency);
    // Answers `reply` as `fault` has it: half its body, then the connection reset or closed.
    void Break(const httplib::Request& req, httplib::Response& res, const Reply& reply, Fault fault);

    std::string name_;
    ServerSettings settings_;
    const TlsIdentity* tls_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, Script> scripts_;
    std::function<void(const RecordedRequest&)> observer_;
    Faults faults_;
    std::mt19937 faultDraws_;
    std::uint64_t releases_ = 0;
    int held_ = 0;
    bool stopping_ = false;
};

}  // namespace Host::Testing::Services
