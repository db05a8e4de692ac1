// Vyn::CharacterStruct: one character of the gateway's character list, handed to the app's
// character filter. A plain record; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/base/Any.h"

namespace Vyn {

struct CharacterStruct {
    std::string CharacterId;
    // True exactly when the member's text is "Success".
    bool Forbidden = false;
    std::string Icon;
    std::string IconFrame;
    std::string LastLogin;
    std::string Level;
    std::string MetaInfo;
    std::string NickName;
    std::string Power;
    std::string ServerId;
    std::optional<std::string> ServerName;
    std::optional<std::string> ServerTime;
    std::string Title;
    std::string VipLevel;
    std::int32_t LoginCount = 0;
    std::optional<std::string> Balance;
    std::optional<std::string> PartyName;
    std::optional<std::string> RoleCreateTime;

    // Fills the character from one list element (a JSON object, as parsed or as its text); false
    // (logged) for none, a non-object or an element that lacks a member, the members read before
    // that one kept.
    bool SaveData(const Host::Any& originalData);
};

}  // namespace Vyn
