// Vyn::SDK::AICS::AicsParamConfig: the start-up record of the customer-service library: who plays
// (game, device, account, character), in which language and version, and which log files go with a
// request. One record is shared for the running host; the login and the app-side layer fill its
// fields and hand it to SDKAicsManager::UpdateConfig. Main thread.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Vyn::SDK::AICS {

class AicsParamConfig {
public:
    // The game id and first name-service address from the client's start-up arguments and the
    // character token held now (empty before they are known); every other field empty.
    AicsParamConfig();

    std::string GameId;
    std::string Udid;
    std::string NameAddress;
    std::string AccountToken;
    std::string GameLanguage;
    std::string GameVersion;
    std::string PlayerId;
    std::string LogFilePath;
    std::vector<std::string> LogFilePaths;
    // Extra values for the library, in the order given: texts, numbers and flags pass as they are,
    // lists and objects as their JSON text.
    nlohmann::ordered_map<std::string, nlohmann::json> CustomParams;

    // "GameId=..., Udid=..., ..., CustomParams=<JSON>": every field but the account token, which is
    // a credential and never shown.
    std::string ToString() const;

    // The running host's shared record, made on first use; without a host a fresh one whose
    // changes are kept by nobody.
    static std::shared_ptr<AicsParamConfig> Current();
    // Makes `config` the shared record (null is ignored).
    static void SetCurrent(std::shared_ptr<AicsParamConfig> config);
};

}  // namespace Vyn::SDK::AICS
