#include "host/testing/services/ServiceSet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/Clock.h"
#include "host/testing/services/Wire.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

const char* const kNames = "names";
const char* const kCdn = "cdn";
const char* const kLogCache = "logcache";
const char* const kStream = "stream";
const char* const kIdentity = "identity";
const char* const kTracking = "tracking";
const char* const kEcho = "echo";
const char* const kGateway = "gateway2";
const char* const kCollector = "collector";

Reply JsonReply(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

void RequireQuery(const RecordedRequest& request, std::string_view name) {
    const auto value = request.Query(name);
    if (!value || value->empty()) throw BadRequest("missing query field '" + std::string(name) + "'");
}

json ParseJson(const std::string& body) {
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded()) throw BadRequest("the body is not JSON");
    return value;
}

std::string TodayUtc() {
    const auto now = static_cast<std::time_t>(Host::Clock::UtcUnixMilliseconds() / 1000);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &tm);
    return text;
}

// Writes `text` to `path` through a new file of mode 0600 renamed over it.
bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& ServiceSet::ServiceNames() {
    static const std::vector<std::string> names = {
        "auth2",     "antiaddiction", "cproxyapi",  "translate",
        "gateway2",  "message",       "pay2",       "mailserver",
        "collector", "fileserver-cdn-cn-addr",      "fileserver-cdn-en-addr",
        "aics",      "cproxy",        "pay2h5"};
    return names;
}

ServiceSet::ServiceSet(ServiceSetSettings settings) : settings_(std::move(settings)) {
    if (settings_.tls) tls_ = std::make_unique<TlsIdentity>();
    AddNameService(Add(kNames, settings_.tls));
    Add(kCdn, settings_.tls).On("GET", "/\\.well-known/ok\\.txt", [](const RecordedRequest&) {
        return Reply{200, "ok", "text/plain"};
    });
    for (const std::string& name : ServiceNames()) {
        ServiceServer& server = Add(name, settings_.tls);
        if (name == kGateway) AddGateway(server);
        if (name == kCollector) AddCollector(server);
        if (name == "auth2") AddAuth(server);
        if (name == "antiaddiction") AddAntiAddiction(server);
        if (name == "pay2") AddPay(server);
        if (name == "message") AddMessage(server);
        if (name == "translate") AddTranslate(server);
        if (name == "mailserver") AddMail(server);
        AddFileServerUploads(name, server);
        if (name == "fileserver-cdn-cn-addr") AddAvatarDownloads(server, true, false);
        if (name == "fileserver-cdn-en-addr") AddAvatarDownloads(server, false, true);
    }
    AddLogFileTarget(Add(kLogCache, settings_.tls));
    AddStream(Add(kStream, settings_.tls));
    AddIdentity(Add(kIdentity, settings_.tls));
    AddTracking(Add(kTracking, false));
    AddEcho(Add(kEcho, settings_.tls));
    AddHotUpdate(Server(kNames), Server(kCdn));
    AddAvatarDownloads(Server(kCdn), true, true);
    if (!tls_) chatTls_ = std::make_unique<TlsIdentity>();
    // WeChat's OAuth service is reached over https only: with the set's authority, else the chat's.
    servers_.push_back(std::make_unique<ServiceServer>("wechat", settings_.server, tls_ ? tls_.get() : chatTls_.get()));
    AddWechat(*servers_.back());
    // Plain requests to its port reach the "cproxy" service's record, as they did its own server.
    chat_ = std::make_unique<ChatProxy>(
        tls_ ? tls_.get() : chatTls_.get(), [this](const std::string& token) { return IsCharacterToken(token); },
        [this](const RecordedRequest& request) { return Server("cproxy").Take(request); });
}

ServiceSet::~ServiceSet() {
    Stop();
}

ServiceServer& ServiceSet::Add(const std::string& name, bool tls) {
    servers_.push_back(std::make_unique<ServiceServer>(name, settings_.server, tls ? tls_.get() : nullptr));
    return *servers_.back();
}

bool ServiceSet::Start(std::string& error) {
    if (started_) return true;
    if (settings_.signingKey.empty()) {
        error = "the collector needs a signing key";
        return false;
    }
    const int base = settings_.portBase;
    if (base < 0 || (base > 0 && base + PortCount() > 65536)) {
        error =
            "the port base " + std::to_string(base) + " leaves no room for " + std::to_string(PortCount()) + " ports";
        return false;
    }
    runFolder_ = settings_.runFolder;
    if (runFolder_.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brask-services-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a run folder: " + std::string(std::strerror(errno));
            return false;
        }
        runFolder_ = pattern;
        ownsRunFolder_ = true;
    } else {
        std::error_code ec;
        std::filesystem::create_directories(runFolder_, ec);
    }
    if (tls_) {
        caFile_ = runFolder_ + "/ca.pem";
        if (!tls_->WriteCaFile(caFile_, error)) {
            Stop();
            return false;
        }
    }
    int cproxyPort = 0;
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        ServiceServer& server = *servers_[i];
        const int port = base > 0 ? base + static_cast<int>(i) : 0;
        // On fixed ports the chat proxy takes the "cproxy" one itself.
        if (base > 0 && server.Name() == "cproxy") {
            cproxyPort = port;
            continue;
        }
        if (!server.Start(port)) {
            error = "cannot bind " + (port > 0 ? "port " + std::to_string(port) : std::string("a port")) +
                    " on 127.0.0.1 for " + server.Name();
            Stop();
            return false;
        }
    }
    chatCaFile_ = caFile_;
    if (chatTls_) {
        chatCaFile_ = runFolder_ + "/chat-ca.pem";
        if (!chatTls_->WriteCaFile(chatCaFile_, error)) {
            Stop();
            return false;
        }
    }
    // The proxy binds a port of its own and the "cproxy" service is reached there: reusing the
    // port its HTTP server freed raced with every other process binding ephemeral ports.
    Server("cproxy").Stop();
    if (!chat_->Start(cproxyPort)) {
        error = "cannot bind the chat proxy's port on 127.0.0.1";
        Stop();
        return false;
    }
    Server("cproxy").HandOver(chat_->Port());
    {
        std::lock_guard lock(mutex_);
        logFileRequestId_ = "loopback-" + std::to_string(Server(kLogCache).Port()) + "-" + TodayUtc();
        const json request = {
            {"data", json::array({{{"id", logFileRequestId_},
                                   {"date", TodayUtc()},
                                   {"upload_url", Server(kLogCache).Url("/logcache/" + logFileRequestId_)}}})}};
        switches_ = {{"enable_log", "true"},
                     {"enable_batchlog", "true"},
                     {"enable_collectlog", "true"},
                     {"enable_hotupdate", "false"},
                     {"enable_upload_logcache", request.dump()}};
    }
    started_ = true;
    return true;
}

void ServiceSet::Stop() {
    chat_->Stop();
    for (auto& server : servers_) server->Stop();
    if (ownsRunFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(runFolder_, ec);
        ownsRunFolder_ = false;
    }
    started_ = false;
}

ServiceServer& ServiceSet::Server(std::string_view name) {
    for (auto& server : servers_)
        if (server->Name() == name) return *server;
    throw std::out_of_range("no loopback service named " + std::string(name));
}

const ServiceServer& ServiceSet::Server(std::string_view name) const {
    return const_cast<ServiceSet*>(this)->Server(name);
}

std::unique_ptr<ServiceSet> StartOnFixedPorts(ServiceSetSettings settings, std::string& error) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        settings.portBase = 20000 + static_cast<int>((::getpid() * 7 + attempt * 131) % 400) * 25;
        auto set = std::make_unique<ServiceSet>(settings);
        if (set->Start(error)) return set;
    }
    return nullptr;
}

bool ServiceSet::SetFaults(const FaultPlan& plan, std::string& error) {
    for (const std::string& name : plan.Servers()) {
        const bool known =
            std::any_of(servers_.begin(), servers_.end(), [&](const auto& s) { return s->Name() == name; });
        if (!known) {
            error = "the fault plan names no server of the set: " + name;
            return false;
        }
    }
    for (auto& server : servers_) server->SetFaults(plan.For(server->Name()));
    return true;
}

std::vector<ServiceServer*> ServiceSet::Servers() {
    std::vector<ServiceServer*> out;
    for (auto& server : servers_) out.push_back(server.get());
    return out;
}

std::string ServiceSet::LocateBody() const {
    json servers = json::object();
    for (const std::string& name : ServiceNames()) {
        const ServiceServer& server = Server(name);
        const std::string port = std::to_string(server.Port());
        const char* schema = server.IsTls() ? "https" : "http";
        json entry = json::object();
        for (const char* suffix : {"", "2", "3"}) {
            const std::string s = suffix;
            entry["host" + s] = "127.0.0.1";
            entry["https_port" + s] = port;
            entry["port" + s] = port;
            entry["path" + s] = "";
            entry["schema" + s] = schema;
        }
        servers[name] = std::move(entry);
    }
    return json{{"ttl", settings_.locateTtl}, {"servers", std::move(servers)}}.dump();
}

bool ServiceSet::IsCharacterToken(const std::string& token) const {
    std::lock_guard lock(mutex_);
    for (const auto& [accountToken, account] : gatewayAccounts_)
        if (!account.characterToken.empty() && account.characterToken == token) return true;
    return false;
}

std::string ServiceSet::SwitchBody() const {
    std::lock_guard lock(mutex_);
    return json{{"switch", switches_}}.dump();
}

void ServiceSet::SetSwitch(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    switches_[key] = value;
}

std::map<std::string, std::string> ServiceSet::LogFiles() const {
    std::lock_guard lock(mutex_);
    return logFiles_;
}

std::map<std::string, std::vector<StreamRecord>> ServiceSet::StreamRecords() const {
    std::lock_guard lock(mutex_);
    return streams_;
}

std::vector<TrackedRecord> ServiceSet::TrackedRecords() const {
    std::lock_guard lock(mutex_);
    return tracked_;
}

std::string ServiceSet::TrackingUrl() const {
    return "http://" + settings_.logServiceHost + ":" + std::to_string(Server(kTracking).Port());
}

std::string ServiceSet::TrackingResolve() const {
    return settings_.logServiceHost + ":" + std::to_string(Server(kTracking).Port()) + ":127.0.0.1";
}

std::string ServiceSet::ServicesFileText() const {
    json file = {
        {"name_service", Server(kNames).Url()},
        {"cdn", Server(kCdn).Url("/")},
        {"gateway", Server(kGateway).Url()},
        {"collector", Server(kCollector).Url()},
        {"log_file_target", Server(kLogCache).Url("/logcache/")},
        {"stream", Server(kStream).Url("/")},
        {"identity", Server(kIdentity).Url("/")},
        {"tracking", TrackingUrl()},
        {"echo", Server(kEcho).Url("/")},
        {"ca_file", caFile_},
        {"collector_signing_key", settings_.signingKey},
        {"log_service_host", settings_.logServiceHost},
        {"log_service_resolve", TrackingResolve()},
    };
    return file.dump(2) + "\n";
}

bool ServiceSet::WriteServicesFile(const std::string& path, std::string& error) const {
    return WritePrivateFile(path, ServicesFileText(), error);
}

void ServiceSet::AddNameService(ServiceServer& server) {
    server.On("GET", "/sdkswitch", [this](const RecordedRequest& request) {
        RequireQuery(request, "client_id");
        return Reply{200, SwitchBody()};
    });
    server.On("GET", "/batchlocate", [this](const RecordedRequest& request) {
        RequireQuery(request, "client_id");
        return Reply{200, LocateBody()};
    });
}

void ServiceSet::AddGateway(ServiceServer& server) {
    server.On("GET", "/entrance", [this](const RecordedRequest& request) {
        RequireQuery(request, "client_id");
        const std::int64_t now = Host::Clock::UtcUnixMilliseconds() / 1000;
        const json sdkConfig = {{"services", "loopback"}};
        return JsonReply({{"bundle_id", request.Query("bundle_id").value_or("")},
                          {"bundle_source", json::array()},
                          {"cdn_url", Server(kCdn).Url("/")},
                          {"channel", "loopback"},
                          {"client_ip", request.remoteAddress},
                          {"client_version", "1.0.0"},
                          {"gate_addr", "127.0.0.1"},
                          {"hotfix", 0},
                          {"min_compatible_version", "1.0.0"},
                          {"mt_start_at_ts", 0},
                          {"mt_end_at_ts", 0},
                          {"mt_reason", ""},
                          {"now_ts", now},
                          {"open_ts", 0},
                          {"res_version", "1"},
                          {"sdk_config", sdkConfig.dump()},
                          {"server_now_ts_millisecond", now * 1000}});
    });
    server.On("GET", "/client/config", [](const RecordedRequest& request) {
        RequireQuery(request, "client_id");
        return JsonReply({{"s3_ak", "loopback-access-key"},
                          {"s3_sk", "loopback-secret-key"},
                          {"s3_session_token", "loopback-session-token"},
                          {"config", json::object()}});
    });
    AddGatewayCharacters(server);
}

void ServiceSet::AddCollector(ServiceServer& server) {
    // `signsBody`: whether the body is part of the signature (the statistics upload signs only its
    // query).
    auto endpoint = [this](bool signsBody, auto readBody) {
        return [this, signsBody, readBody](const RecordedRequest& request) {
            RequireQuery(request, "client_id");
            const auto sign = request.Query("sign");
            const std::string expected =
                CollectorSignature(request.query, signsBody ? request.body : std::string(), settings_.signingKey);
            if (!sign || *sign != expected) return JsonReply({{"success", false}, {"error", "bad signature"}}, 403);
            readBody(request.body);
            return JsonReply({{"success", true}});
        };
    };
    server.On("POST", "/sdklog/upload", endpoint(true, [](const std::string& body) {
                  if (!ParseJson(body).is_object()) throw BadRequest("the body is not a JSON object");
              }));
    server.On("POST", "/sdklog/batchupload", endpoint(true, [](const std::string& body) {
                  const json records = ParseJson(body);
                  if (!records.is_array()) throw BadRequest("the body is not a JSON array");
                  for (const json& record : records)
                      if (!record.is_object()) throw BadRequest("a record is not a JSON object");
              }));
    server.On("POST", "/sdkstats/req", endpoint(false, [](const std::string&) {}));
}

void ServiceSet::AddLogFileTarget(ServiceServer& server) {
    server.On("PUT", "/logcache/([^/]+)", [this](const RecordedRequest& request) {
        if (!request.Header("Content-Length")) return JsonReply({{"error", "a Content-Length is required"}}, 411);
        const std::string id = request.path.substr(std::string_view("/logcache/").size());
        std::lock_guard lock(mutex_);
        logFiles_[id] = request.body;
        return Reply{200, "", "text/plain"};
    });
}

void ServiceSet::AddStream(ServiceServer& server) {
    server.On("POST", "/", [this](const RecordedRequest& request) {
        if (request.Header("X-Amz-Target").value_or("") != "Kinesis_20131202.PutRecord")
            return JsonReply({{"__type", "UnknownOperationException"}}, 400);
        if (auto refusal = RefuseStreamSignature(request)) return *refusal;
        const json put = ParseJson(request.body);
        for (const char* key : {"StreamName", "PartitionKey", "Data"})
            if (!put.is_object() || !put.contains(key) || !put[key].is_string())
                throw BadRequest(std::string("missing text field '") + key + "'");
        const auto data = Base64Decode(put["Data"].get<std::string>());
        if (!data) throw BadRequest("'Data' is not Base64");
        std::lock_guard lock(mutex_);
        streams_[put["StreamName"].get<std::string>()].push_back({put["PartitionKey"].get<std::string>(), *data});
        std::string sequence = std::to_string(nextSequence_++);
        sequence.insert(0, 20 - std::min<std::size_t>(20, sequence.size()), '0');
        return Reply{200, json{{"SequenceNumber", sequence}, {"ShardId", "shardId-000000000000"}}.dump(),
                     "application/x-amz-json-1.1"};
    });
}

void ServiceSet::AddTracking(ServiceServer& server) {
    server.On("GET", "/logstores/([^/]+)/track", [this](const RecordedRequest& request) {
        if (request.Query("APIVersion").value_or("") != "0.6.0") throw BadRequest("APIVersion must be 0.6.0");
        const std::string prefix = "/logstores/";
        std::string logstore = request.path.substr(prefix.size());
        logstore.resize(logstore.size() - std::string_view("/track").size());
        std::lock_guard lock(mutex_);
        tracked_.push_back({request.Header("Host").value_or(""), logstore, request.query});
        return Reply{200, "", "text/plain"};
    });
}

void ServiceSet::AddEcho(ServiceServer& server) {
    server.On("GET", "/", [](const RecordedRequest& request) {
        return Reply{
            200,
            "<html><head><title>Your address</title></head><body><h2>" + request.remoteAddress + "</h2></body></html>",
            "text/html"};
    });
}

}  // namespace Host::Testing::Services
