// Vyn::SDKCharacterInfo: the character the game has chosen. Its text form (the character-login
// key log's message) leaves out the token, the zone, the level and the creation time. A plain
// record; main thread.
#pragma once

#include <cstdint>
#include <string>

namespace Vyn {

struct SDKCharacterInfo {
    std::string CharacterId;
    std::string ServerId;
    std::string AllianceId;
    std::string AllianceName;
    // Never part of the text form.
    std::string JWTToken;
    std::string NickName;
    std::string IconUrl;
    std::string IconFrame;
    std::string ZoneName;
    std::int64_t CharacterLevel = 1;
    std::int64_t CharacterCreateTime = 0;

    // "CharacterId = ..\nServerId = ..\nAllianceId = ..\nAllianceName = ..\nNickName = ..\nIconUrl =
    // ..\nIconFrame = ..\n".
    std::string ToString() const {
        return "CharacterId = " + CharacterId + "\nServerId = " + ServerId + "\nAllianceId = " + AllianceId +
               "\nAllianceName = " + AllianceName + "\nNickName = " + NickName + "\nIconUrl = " + IconUrl +
               "\nIconFrame = " + IconFrame + "\n";
    }
};

}  // namespace Vyn
