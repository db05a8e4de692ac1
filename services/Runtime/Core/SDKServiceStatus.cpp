#include "services/Runtime/Core/SDKServiceStatus.h"

#include <nlohmann/json.hpp>

namespace Vyn {

void SDKServiceStatus::SetSDKServiceStatus(const std::vector<std::string>& openedServices) {
    // A substring test on the whole text, as the server's list has always been read.
    const std::string text =
        nlohmann::json(openedServices).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::pair<const char*, bool*> flags[] = {
        {"auth", &AuthServiceOpened},
        {"pay", &PayServiceOpened},
        {"message", &MessageServiceOpened},
        {"chat", &ChatServiceOpened},
        {"mail", &MailServiceOpened},
        {"translate", &TranslateServiceOpened},
        {"fileserver", &FileServerServiceOpened},
    };
    for (const auto& [word, flag] : flags)
        if (text.find(word) == std::string::npos) *flag = false;
}

}  // namespace Vyn
