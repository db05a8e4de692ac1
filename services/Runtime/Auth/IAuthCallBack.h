// Vyn::IAuthCallBack: what the caller of the unified login hands in. It picks the character to
// enter from the account's list and hears the outcome once: OnSuccess, OnCancel or OnFail. Held
// as a shared object by the steps that are still running. Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/routine/Task.h"
#include "services/Runtime/Auth/Gateway/CharacterStruct.h"
#include "services/Runtime/Auth/SDKAuth.h"

namespace Vyn {

class IAuthCallBack {
public:
    virtual ~IAuthCallBack() = default;
    // The id of the character to enter, when ready; blank means the first of the list.
    virtual Host::Task<std::string> FilterCharacter(const std::vector<CharacterStruct>& characters) = 0;
    // The character is entered; `data` is the text of the gateway's character authorize reply.
    virtual void OnSuccess(const std::string& data) = 0;
    // The player cancelled the account login.
    virtual void OnCancel() = 0;
    virtual void OnFail(SDKAuth::AuthV3CallbackCode code, const std::string& message) = 0;
};

}  // namespace Vyn
