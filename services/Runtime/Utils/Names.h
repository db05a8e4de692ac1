// Vyn::Names: the services client's service discovery. It asks the name service where each named
// service lives, keeps the answer (in memory and in the preferences), refreshes it on the interval
// the answer sets, and builds each service's base address from it; it also owns the switch probe
// on a name-service address and the content-delivery probe. Until an answer was read, the running
// host's services file gives the addresses. One per running host; main thread (ConvertServiceName:
// any thread). The table sits with the records every layer reads; its requests to the name
// service are Core/NamesRequests.cpp, above the request helper they go through.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Vyn {

class Names {
public:
    // The services environment the app runs against.
    enum class Env { gold = 0, beta = 1, dev = 2 };

    enum class ServerName {
        Name = -2,
        Undefined = -1,
        Auth = 0,
        Antiaddiction = 1,
        Chat = 2,
        Translate = 3,
        GateWay = 4,
        Message = 5,
        Pay = 6,
        Mailserver = 7,
        Collector = 8,
        FileServerCN = 9,
        FileServerEN = 10,
        Aics = 11,
        Cproxy = 12,
        PayH5 = 13,
    };

    // One address of a service; valid with a schema and a host.
    struct ServersNameModel {
        std::string host;
        std::string https_port;
        std::string port;
        std::string path;
        std::string schema;
        bool isCurrentUsing = false;

        bool IsValid() const { return !schema.empty() && !host.empty(); }
        // schema "://" host [":" https_port unless "443"] path, from the parts that are not blank.
        std::string GetURL() const;
    };

    using NamesInitCallBack = std::function<void(bool success, const std::string& message)>;
    using GetSDKSwitchCallBack =
        std::function<void(bool success, const std::string& message, const std::string& nameAddress)>;

    static constexpr std::int32_t DefaultNameIndex = -9999;
    static constexpr const char* WsChatServer = "cproxy";
    static constexpr const char* NameServerUrlsCacheKey = "namesServerResult";
    static constexpr const char* _refreshNameTimerId = "TimerId_RefreshName";

    // The running host's instance, made on first use (without a host: a detached one).
    static Names& SharedInstance();

    std::string TheFastCdnUrl;
    std::int32_t NameIndex = DefaultNameIndex;
    std::string CurrentNameAddress;
    Env env = Env::gold;

    // Answers from the cached answer when it has services, and always asks the name service.
    void Init(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
              const std::string& namesAddress, bool needClearCache);
    // Asks the name service, without the cache.
    void Init(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
              bool retryEnable, const std::string& namesAddress);
    // Reads a locate answer; the addresses change only when the whole answer was read.
    bool ParsingInitCallback(const std::string& jsonString);
    void GetSDKSwitch(const std::string& gameID, const std::string& gameVersion, Env env,
                      GetSDKSwitchCallBack callBack, const std::string& namesAddress);
    void CdnRequest(const std::string& url, GetSDKSwitchCallBack callBack, const std::string& cdnUrl);

    // The base address of a service, "" (with an error line) when none is known.
    std::string GetServerUrl(ServerName serverName) const;
    // The service name of an index ("pay2" for Pay), else the index's own name ("Name").
    std::string ConvertServiceName(ServerName serverName) const;
    // host, https_port, path and schema of the chat connection; none when the lookup fails.
    std::optional<nlohmann::ordered_json> GetChatServer() const;
    // Service name -> the URLs of its current addresses; none when there are none.
    std::optional<nlohmann::ordered_map<std::string, std::vector<std::string>>> GetUsingServers() const;
    void InitRefreshName(std::int64_t expireSeconds);
    void RefreshName();
    const std::vector<std::string>& ServersList();
    std::string GetPrefix(const std::string& gameId, const std::string& service) const;

    std::int64_t RefreshNameTime() const { return _refreshNameTime; }
    // "namesServerResult_<game id>_<env>".
    static std::string CacheKey(const std::string& gameId, Env env);

private:
    using ServicesDict = nlohmann::ordered_map<std::string, std::vector<ServersNameModel>>;
    void Locate(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
                const std::string& namesAddress);

    std::int64_t _refreshNameTime = 1800;
    std::optional<std::vector<std::string>> _serverList;
    std::optional<ServicesDict> _servicesDict;
    std::string _gameId;
    std::string _gameVersion;
};
HOST_ENUM_NAMES(Names::ServerName, Name, Undefined, Auth, Antiaddiction, Chat, Translate, GateWay, Message, Pay,
                Mailserver, Collector, FileServerCN, FileServerEN, Aics, Cproxy, PayH5);
HOST_ENUM_NAMES(Names::Env, gold, beta, dev);

}  // namespace Vyn
