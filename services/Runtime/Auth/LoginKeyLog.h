// Vyn::LoginKeyLog: the login facade's key logs for the collector, batch and single, with the
// channel's name as their platform and every credential in their message redacted. Main thread.
#pragma once

#include <string>

#include "host/base/EnumNames.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn::LoginKeyLog {

inline void Batch(const char* action, const std::string& message, Login::Platform platform) {
    if (auto uploads = Utils::UploadLogUtil::Instance())
        uploads->UploadKeyLogs(action, CredentialText::Redact(message), Host::ToString(platform));
}

inline void Single(const char* action, const std::string& code, const std::string& message, Login::Platform platform) {
    if (auto uploads = Utils::UploadLogUtil::Instance())
        uploads->UploadCallback(action, code, CredentialText::Redact(message), Host::ToString(platform));
}

}  // namespace Vyn::LoginKeyLog
