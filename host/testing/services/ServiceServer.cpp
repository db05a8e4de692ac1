#include "host/testing/services/ServiceServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/testing/ListenThread.h"
#include "host/testing/services/TlsIdentity.h"
#include "host/testing/services/Wire.h"

namespace Host::Testing::Services {

namespace {

// Set while an endpoint answers the request this thread serves, so the error hook leaves answers
// of 400 and above alone; cleared before each request is routed and after each is written.
thread_local bool t_answeredByEndpoint = false;

std::string ErrorBody(std::string_view message) {
    return nlohmann::json{{"error", message}}.dump();
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The socket of this process whose ends are the two ports, -1 when none is.
int FindSocket(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) return fd;
    }
    return -1;
}

// The socket the request came on, -1 when it is not found.
int SocketOf(const httplib::Request& req, int serverPort) {
    return req.ssl ? SSL_get_fd(req.ssl)
                   : FindSocket(req.local_port > 0 ? req.local_port : serverPort, req.remote_port);
}

// Ends the request's connection at once, so the client gets no answer at all.
void CloseConnection(const httplib::Request& req, int serverPort) {
    if (const int fd = SocketOf(req, serverPort); fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// A stable number of a server's name, so that its fault draws differ from its neighbours'.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

bool PathMatches(const std::string& key, const std::string& path) {
    if (!key.empty() && key.back() == '*') return path.compare(0, key.size() - 1, key, 0, key.size() - 1) == 0;
    return key == path;
}

}  // namespace

std::optional<std::string> FieldValue(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

std::string RecordedRequest::Bearer() const {
    const std::string header = Header("Authorization").value_or("");
    return header.starts_with("Bearer ") ? header.substr(7) : std::string();
}

ServiceServer::ServiceServer(std::string name, const ServerSettings& settings, const TlsIdentity* tls)
    : name_(std::move(name)),
      settings_(settings),
      tls_(tls),
      server_(tls ? std::make_unique<httplib::SSLServer>(tls->ServerCertificate(), tls->ServerKey())
                  : std::make_unique<httplib::Server>()) {
    const int threads = std::max(1, settings_.threads);
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server_->set_payload_max_length(settings_.maxBodyBytes);
    // One request per connection, so that a client's idle connection never keeps a thread (and
    // the shutdown) waiting.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    // The port may be taken again at once after a stop, but never by two listeners at a time (the
    // library's default would let a second set share a fixed port with a running one).
    server_->set_socket_options([](int socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_answeredByEndpoint = false;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) { OnError(req, res); });
    server_->set_logger([](const httplib::Request&, const httplib::Response&) { t_answeredByEndpoint = false; });
}

ServiceServer::~ServiceServer() {
    Stop();
}

void ServiceServer::On(const std::string& method, const std::string& pattern, Endpoint endpoint) {
    auto handler = [this, endpoint = std::move(endpoint)](const httplib::Request& req, httplib::Response& res) {
        Serve(endpoint, req, res);
    };
    if (method == "GET" || method == "*") server_->Get(pattern, handler);
    if (method == "POST" || method == "*") server_->Post(pattern, handler);
    if (method == "PUT" || method == "*") server_->Put(pattern, handler);
    if (method == "DELETE" || method == "*") server_->Delete(pattern, handler);
    if (method == "*") {
        server_->Patch(pattern, handler);
        server_->Options(pattern, handler);
    }
}

bool ServiceServer::Start(int port) {
    if (thread_.joinable()) return true;
    // A client that hangs up mid-answer (or a connection closed on purpose) must not end the process.
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    // Every path no endpoint took is recorded and answered 404 (or as scripted).
    On("*", ".*", nullptr);
    if (port > 0)
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    else
        port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = StartListening(*server_);
    return true;
}

void ServiceServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ServiceServer::Url(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void ServiceServer::Answer(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    scripts_[path].fixed = std::move(reply);
}

void ServiceServer::FailNext(const std::string& path, int count, Reply failure) {
    std::lock_guard lock(mutex_);
    Script& script = scripts_[path];
    script.failNext = count;
    script.failure = std::move(failure);
}

void ServiceServer::CloseNext(const std::string& path, int count) {
    std::lock_guard lock(mutex_);
    scripts_[path].closeNext = count;
}

void ServiceServer::HoldNext(const std::string& path, int count) {
    std::lock_guard lock(mutex_);
    scripts_[path].holdNext = count;
}

void ServiceServer::ClearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

void ServiceServer::Release() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    changed_.notify_all();
}

int ServiceServer::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::vector<RecordedRequest> ServiceServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> ServiceServer::Requests(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

bool ServiceServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool ServiceServer::WaitForHeld(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return held_ >= count; });
}

void ServiceServer::SetFaults(const Faults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    faultDraws_.seed(faults.seed ^ NameHash(name_));
}

Fault ServiceServer::DrawFault(std::chrono::milliseconds& latency) {
    std::lock_guard lock(mutex_);
    latency = faults_.latency;
    if (!faults_.Any()) return Fault::None;
    return faults_.For(std::uniform_real_distribution<>(0, 1)(faultDraws_));
}

void ServiceServer::Delay(std::chrono::milliseconds latency) {
    if (latency.count() <= 0) return;
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, latency, [&] { return stopping_; });
}

void ServiceServer::Break(const httplib::Request& req, httplib::Response& res, const Reply& reply, Fault fault) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    auto body = std::make_shared<const std::string>(reply.body.size() < 2 ? std::string("{ }") : reply.body);
    const std::size_t half = body->size() / 2;
    // A reset: the connection is dropped at once (a disconnect sends the peer a reset), so the
    // client reads a reset, not an end; the socket stays the library's to close.
    const int fd = fault == Fault::Reset ? SocketOf(req, port_) : -1;
    res.set_content_provider(body->size(), reply.contentType.c_str(),
                             [body, half, fd](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset < half) return sink.write(body->data() + offset, half - offset);
                                 if (fd >= 0) {
                                     sockaddr none{};
                                     none.sa_family = AF_UNSPEC;
                                     ::connect(fd, &none, sizeof none);
                                 }
                                 return false;
                             });
}

void ServiceServer::SetObserver(std::function<void(const RecordedRequest&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::size_t ServiceServer::Record(const httplib::Request& req) {
    RecordedRequest r;
    r.service = name_;
    r.method = req.method;
    r.path = req.path;
    if (const std::size_t q = req.target.find('?'); q != std::string::npos)
        r.query = ParseFormFields(std::string_view(req.target).substr(q + 1));
    for (const auto& [key, value] : req.headers) r.headers.emplace_back(key, value);
    r.body = req.body;
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
        r.form = ParseFormFields(req.body);
    else if (req.is_multipart_form_data())
        for (const auto& [name, field] : req.files) r.form.emplace_back(name, field.content);
    r.remoteAddress = req.remote_addr;
    for (const auto& [name, field] : req.files)
        r.parts.push_back({name, field.filename, field.content_type, field.content});
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(r));
    changed_.notify_all();
    return requests_.size() - 1;
}

void ServiceServer::Finish(std::size_t index, int status) {
    std::function<void(const RecordedRequest&)> observer;
    RecordedRequest copy;
    {
        std::lock_guard lock(mutex_);
        requests_[index].status = status;
        observer = observer_;
        if (observer) copy = requests_[index];
    }
    if (observer) observer(copy);
}

ServiceServer::Script* ServiceServer::FindScript(const std::string& path) {
    // An exact key wins over a prefix key.
    if (auto it = scripts_.find(path); it != scripts_.end()) return &it->second;
    for (auto& [key, script] : scripts_)
        if (PathMatches(key, path)) return &script;
    return nullptr;
}

void ServiceServer::TakeScript(const std::string& path, bool& hold, bool& close, std::optional<Reply>& reply) {
    std::lock_guard lock(mutex_);
    Script* script = FindScript(path);
    if (!script) return;
    if (script->holdNext > 0) {
        --script->holdNext;
        hold = true;
    }
    if (script->closeNext > 0) {
        --script->closeNext;
        close = true;
    } else if (script->failNext > 0) {
        --script->failNext;
        reply = script->failure;
    } else {
        reply = script->fixed;
    }
}

void ServiceServer::Hold() {
    std::unique_lock lock(mutex_);
    const std::uint64_t generation = releases_;
    ++held_;
    changed_.notify_all();
    changed_.wait_for(lock, settings_.holdBound, [&] { return releases_ != generation || stopping_; });
    --held_;
    changed_.notify_all();
}

void ServiceServer::Serve(const Endpoint& endpoint, const httplib::Request& req, httplib::Response& res) {
    t_answeredByEndpoint = true;
    const std::size_t index = Record(req);
    RecordedRequest request;
    {
        std::lock_guard lock(mutex_);
        request = requests_[index];
    }
    std::optional<Reply> reply;
    bool hold = false, close = false;
    TakeScript(request.path, hold, close, reply);
    Fault fault = Fault::None;
    if (!hold && !close && !reply) {
        std::chrono::milliseconds latency{0};
        fault = DrawFault(latency);
        Delay(latency);
        std::lock_guard lock(mutex_);
        requests_[index].fault = fault;
    }
    if (hold || fault == Fault::Stall) Hold();
    if (close || fault == Fault::Stall) {
        CloseConnection(req, port_);
        Finish(index, 0);
        return;
    }
    if (fault == Fault::Error) reply = Reply{503, ErrorBody("fault: service unavailable")};
    // Bytes a parser of JSON (or of anything) must refuse.
    if (fault == Fault::Garbage) reply = Reply{200, std::string("\x1f\x8b{\"fault\": garbage\xff\xfe[", 22)};
    if (!reply) {
        if (!endpoint) {
            reply = Reply{404, ErrorBody("no such endpoint: " + request.method + " " + request.path)};
        } else {
            try {
                reply = endpoint(request);
            } catch (const BadRequest& e) {
                reply = Reply{400, ErrorBody(e.what())};
            } catch (const std::exception& e) {
                reply = Reply{500, ErrorBody(e.what())};
            }
        }
    }
    if (reply->closeConnection) {
        CloseConnection(req, port_);
        Finish(index, 0);
        return;
    }
    if (fault == Fault::Reset || fault == Fault::Cut) {
        Break(req, res, *reply, fault);
        Finish(index, reply->status);
        return;
    }
    res.status = reply->status;
    res.set_content(reply->body, reply->contentType);
    for (const auto& [name, value] : reply->headers) res.set_header(name, value);
    Finish(index, reply->status);
}

Reply ServiceServer::Take(RecordedRequest request) {
    request.service = name_;
    const std::string path = request.path;
    std::size_t index;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        index = requests_.size() - 1;
    }
    changed_.notify_all();
    std::optional<Reply> reply;
    bool hold = false, close = false;
    TakeScript(path, hold, close, reply);
    if (!reply) reply = Reply{404, ErrorBody("no such endpoint: " + path)};
    Finish(index, reply->status);
    return *reply;
}

void ServiceServer::OnError(const httplib::Request& req, httplib::Response& res) {
    if (t_answeredByEndpoint) return;
    // A request the server refused before any endpoint saw it: unreadable, or its body too large.
    const std::size_t index = Record(req);
    std::string message = "request refused";
    if (res.status == 400) message = "malformed request";
    if (res.status == 413) message = "body over " + std::to_string(settings_.maxBodyBytes) + " bytes";
    if (res.status == 404) message = "no such endpoint";
    res.set_content(ErrorBody(message), "application/json");
    Finish(index, res.status);
}

}  // namespace Host::Testing::Services
