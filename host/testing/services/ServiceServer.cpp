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

// Ends the request's connection at once, so the client gets no answer at all.
void CloseConnection(const httplib::Request& req, int serverPort) {
    int fd = req.ssl ? SSL_get_fd(req.ssl) : FindSocket(req.local_port > 0 ? req.local_port : serverPort, req.remote_port);
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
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

bool ServiceServer::Start() {
    if (thread_.joinable()) return true;
    // A client that hangs up mid-answer (or a connection closed on purpose) must not end the process.
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    // Every path no endpoint took is recorded and answered 404 (or as scripted).
    On("*", ".*", nullptr);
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
    if (hold) Hold();
    if (close) {
        CloseConnection(req, port_);
        Finish(index, 0);
        return;
    }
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
