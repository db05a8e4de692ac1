/*
 * Turns a name-service answer into a table of service addresses and answers lookups from it.
 * ParsingInitCallback builds the table and swaps it in as a whole; GetServerUrl, GetChatServer and
 * GetUsingServers read it and consider just the addresses flagged isCurrentUsing. Once there is a
 * table, GetServerUrl finds a service's name by index in the list that ServersList fills, so
 * ServersList must have run before such a lookup can succeed. While there is no table,
 * GetServerUrl turns to the services file, GetChatServer to a fallback address, and
 * GetUsingServers returns nothing.
 */
#include "services/Runtime/Utils/Names.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "host/base/Digest.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {
// The services asked for, in index order.
constexpr std::array<const char*, 14> kDefaultServers = {"auth2",
                                                         "antiaddiction",
                                                         "cproxyapi",
                                                         "translate",
                                                         "gateway2",
                                                         "message",
                                                         "pay2",
                                                         "mailserver",
                                                         "collector",
                                                         "fileserver-cdn-cn-addr",
                                                         "fileserver-cdn-en-addr",
                                                         "aics",
                                                         "cproxy",
                                                         "pay2h5"};

struct NamesRun {
    explicit NamesRun(Host::EngineContext&) {}
    Names names;
};
Host::EngineLocal<NamesRun> g_names;

void LogLine(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

// One address from an entry's five keys with the suffix ("", "2", "3"); every key must be there and
// not null.
Names::ServersNameModel ReadAddress(const nlohmann::json& entry, const std::string& suffix) {
    // Appends the suffix to each key, so suffix "2" reads "host2", "https_port2" and so on. A
    // missing or null key throws and so refuses the whole answer, while an empty text is accepted
    // and gives a model that IsValid turns down. An entry with a single address must therefore
    // still carry all fifteen keys.
    auto text = [&](const char* key) {
        const std::string name = key + suffix;
        const auto it = entry.find(name);
        if (it == entry.end() || it->is_null()) throw std::runtime_error("missing " + name);
        return Utils::ValueText(*it).value_or("");
    };
    Names::ServersNameModel model;
    model.host = text("host");
    model.https_port = text("https_port");
    model.port = text("port");
    model.path = text("path");
    model.schema = text("schema");
    return model;
}
}  // namespace

Names& Names::SharedInstance() {
    // The per-host instance is looked up on the main thread alone. Another thread gets its own
    // detached object, so it shares no state with the real table and needs no lock, but it also
    // sees none of the addresses read there.
    if (Host::Threads::IsMainThread())
        if (NamesRun* shared = g_names.Get()) return shared->names;
    // Process-wide (per thread): the stand-in for calls made while no host runs or off the main
    // thread; it never learns any address.
    thread_local Names detached;
    return detached;
}

std::string Names::CacheKey(const std::string& gameId, Env env) {
    // The environment is part of the key, so the answers of two environments for the same game are
    // kept apart.
    return std::string(NameServerUrlsCacheKey) + "_" + gameId + "_" + Host::ToString(env);
}

std::string Names::ServersNameModel::GetURL() const {
    std::string url;
    if (!Host::TextUtil::IsNullOrWhiteSpace(schema)) url += schema + "://";
    if (!Host::TextUtil::IsNullOrWhiteSpace(host)) url += host;
    // Port 443 is left out and another one is written, so "8443" adds ":8443" after the host. The
    // plain port member takes no part in the URL.
    if (!Host::TextUtil::IsNullOrWhiteSpace(https_port) && https_port != "443") url += ":" + https_port;
    // The path is appended as it stands, without a separating slash, so it has to bring its own.
    if (!Host::TextUtil::IsNullOrWhiteSpace(path)) url += path;
    return url;
}

const std::vector<std::string>& Names::ServersList() {
    if (!_serverList) {
        // The defaults go in first and in order, because GetServerUrl uses the ServerName value as
        // the position in this list: Pay is 6 and finds "pay2".
        _serverList.emplace(kDefaultServers.begin(), kDefaultServers.end());
    } else {
        // Missing defaults are added at the end, which leaves the positions of the names already
        // there unchanged. After one call all are present, so further calls change nothing.
        for (const char* name : kDefaultServers)
            if (std::find(_serverList->begin(), _serverList->end(), name) == _serverList->end())
                _serverList->push_back(name);
    }
    return *_serverList;
}

std::string Names::ConvertServiceName(ServerName serverName) const {
    // Nothing sets another list, so the list asked for is always the default one.
    const int index = static_cast<int>(serverName);
    // Name (-2) and Undefined (-1) fall outside the array and get their enum name instead; the
    // lower bound keeps them from indexing before its start.
    if (index >= 0 && index < static_cast<int>(kDefaultServers.size())) return kDefaultServers[index];
    return Host::ToString(serverName);
}

bool Names::ParsingInitCallback(const std::string& jsonString) {
    // This check comes before the parse, so a reply it objects to is never turned into a JSON
    // value.
    if (const auto deep = Utils::TooDeepReply(jsonString)) {
        LogError(Host::Format("Exception parse init data.{0}", *deep));
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the same return as a wrong top-level type.
    const auto json = nlohmann::json::parse(jsonString, nullptr, false);
    if (!json.is_object()) return false;
    if (const auto ttl = json.find("ttl"); ttl != json.end() && ttl->is_number_integer()) {
        // An unsigned value too large for 64 signed bits turns negative here, and the test below
        // then ignores it: 18446744073709551615 becomes -1.
        const auto seconds = ttl->is_number_unsigned() ? static_cast<std::int64_t>(ttl->get<std::uint64_t>())
                                                       : ttl->get<std::int64_t>();
        // The interval is stored before the servers are looked at, so it stays changed even when
        // the rest of the answer is refused. Zero and negative values keep the previous interval.
        if (seconds >= 1) _refreshNameTime = seconds;
    }
    const auto servers = json.find("servers");
    if (servers == json.end()) return false;
    // Read into a new table and keep it only once the whole answer was read, so that a bad entry
    // leaves every address known before in place.
    ServicesDict dict;
    try {
        if (servers->is_object()) {
            for (const auto& [name, entry] : servers->items()) {
                // Throwing leaves the loop at the first bad entry; the catch below logs it and the
                // half-filled dict is dropped.
                if (!entry.is_object()) throw std::runtime_error("the entry of " + name + " is not an object");
                std::vector<ServersNameModel> models = {ReadAddress(entry, ""), ReadAddress(entry, "2"),
                                                        ReadAddress(entry, "3")};
                // An answer that would move a service to plain http is not taken (nor kept).
                for (const auto& model : models)
                    if (model.IsValid() && PlainHttp::IsPlainSchema(model.schema) && !PlainHttp::Allowed())
                        throw std::runtime_error("the address of " + name + " is not https");
                bool anyCurrent = false;
                for (int i = 0; i < 3; ++i) {
                    // NameIndex picks the preferred one of the three positions: with 1, the second
                    // address is flagged if it is valid. The default of -9999 matches no position
                    // and leaves the choice to the fallback below.
                    models[i].isCurrentUsing = models[i].IsValid() && NameIndex == i;
                    anyCurrent = anyCurrent || models[i].isCurrentUsing;
                }
                // Falls back to the first valid address, so a service has at most one current
                // address. If none of the three is valid, the service stays in the table without a
                // current one, and lookups find no URL for it.
                if (!anyCurrent) {
                    LogLine("all address is not using");
                    for (auto& model : models) {
                        if (!model.IsValid()) continue;
                        model.isCurrentUsing = true;
                        LogLine("set " + model.host + " address as current using.");
                        break;
                    }
                }
                dict[name] = std::move(models);
            }
        }
    } catch (const std::exception& e) {
        LogError(Host::Format("Exception parse init data.{0}", e.what()));
        return false;
    }
    _servicesDict = std::move(dict);
    return true;
}

std::string Names::GetServerUrl(ServerName serverName) const {
    std::string url;
    const int index = static_cast<int>(serverName);
    // Once a table exists the services file is no longer asked: a service absent from the table
    // gives an empty URL, even if the file names it.
    if (_servicesDict) {
        if (_serverList && index >= 0 && index < static_cast<int>(_serverList->size())) {
            if (const auto it = _servicesDict->find((*_serverList)[index]); it != _servicesDict->end())
                for (const auto& model : it->second)
                    if (model.isCurrentUsing) {
                        url = model.GetURL();
                        break;
                    }
        }
    } else if (const ServicesFile* file = ServicesFile::Current()) {
        // Before the name service answered: the running host's services file, which names the
        // gateway without its version.
        const std::string name = serverName == ServerName::GateWay ? "gateway" : ConvertServiceName(serverName);
        url = file->Get(name).value_or("");
    }
    if (url.size() > 9) return url;
    LogError(Host::Format("Fail get server url, url is null or empty.serverName={0} path={1}", serverName, url));
    return {};
}

std::optional<nlohmann::ordered_json> Names::GetChatServer() const {
    // The default-made iterator is just a filler for the case without a table; the test below
    // checks _servicesDict first, so it is never compared.
    const auto it = _servicesDict ? _servicesDict->find(WsChatServer) : ServicesDict::const_iterator();
    // The fallback serves both the time before the first answer and an answer that has no "cproxy"
    // entry.
    if (!_servicesDict || it == _servicesDict->end())
        return nlohmann::ordered_json{{"host", Utils::VynSettings::Current()->chatFallbackHost},
                                      {"https_port", "7666"},
                                      {"path", ""},
                                      {"schema", "tcp"}};
    // Stays an empty object when the service is listed without a current address, so callers must
    // be ready for missing members.
    auto map = nlohmann::ordered_json::object();
    for (const auto& model : it->second)
        if (model.isCurrentUsing) {
            map = {{"host", model.host}, {"https_port", model.https_port}, {"path", model.path},
                   {"schema", model.schema}};
            break;
        }
    return map;
}

std::optional<nlohmann::ordered_map<std::string, std::vector<std::string>>> Names::GetUsingServers() const {
    if (!_servicesDict) return std::nullopt;
    nlohmann::ordered_map<std::string, std::vector<std::string>> using_;
    for (const auto& [name, models] : *_servicesDict) {
        std::vector<std::string> urls;
        for (const auto& model : models)
            if (model.isCurrentUsing)
                if (std::string url = model.GetURL(); !Host::TextUtil::IsNullOrWhiteSpace(url)) urls.push_back(url);
        // Services without a usable URL are left out, so a name in the result has at least one
        // URL.
        if (!urls.empty()) using_[name] = std::move(urls);
    }
    if (using_.empty()) return std::nullopt;
    return using_;
}

std::string Names::GetPrefix(const std::string& gameId, const std::string& service) const {
    const std::string salted = Utils::VynSettings::Current()->namePrefixSalt + gameId + service;
    const std::string text = Host::Digest::Sha1Hex(Host::Bytes(salted.begin(), salted.end())) + gameId + service;
    // Keeps the last 16 characters, so the names survive and the digest fills the front: game id
    // "1001" and service "pay2" take 8 characters, preceded by the last 8 hex digits of the SHA-1.
    return text.size() <= 16 ? text : text.substr(text.size() - 16);
}

}  // namespace Vyn
