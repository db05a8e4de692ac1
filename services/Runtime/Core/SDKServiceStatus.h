// Vyn::SDKServiceStatus: which of the seven services the account may use. All open when made;
// an account authorization only ever narrows them. A plain record; main thread.
#pragma once

#include <string>
#include <vector>

namespace Vyn {

struct SDKServiceStatus {
    bool AuthServiceOpened = true;
    bool PayServiceOpened = true;
    bool MessageServiceOpened = true;
    bool ChatServiceOpened = true;
    bool MailServiceOpened = true;
    bool TranslateServiceOpened = true;
    bool FileServerServiceOpened = true;

    // Closes each service whose word ("auth", "pay", "message", "chat", "mail", "translate",
    // "fileserver") occurs nowhere in the list's JSON text: "mailserver" keeps mail open, and an
    // empty list closes all. Never opens one.
    void SetSDKServiceStatus(const std::vector<std::string>& openedServices);
};

}  // namespace Vyn
