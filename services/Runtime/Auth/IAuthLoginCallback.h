// Vyn::SDKAuth::IAuthLoginCallback: the caller of the account login that wants the account record
// rather than the reply's text: OnSuccess with the record, or OnFail, once. Main thread.
#pragma once

#include <string>

#include "services/Runtime/Auth/Model/AccountLoginModel.h"
#include "services/Runtime/Auth/SDKAuth.h"

namespace Vyn {

class SDKAuth::IAuthLoginCallback {
public:
    virtual ~IAuthLoginCallback() = default;
    virtual void OnSuccess(const Model::AccountLoginModel& model) = 0;
    virtual void OnFail(AuthV3CallbackCode code, const std::string& message) = 0;
};

}  // namespace Vyn
