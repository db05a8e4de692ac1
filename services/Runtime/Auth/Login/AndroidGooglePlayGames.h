// Vyn::AndroidGooglePlayGames: a handle to one object of the services client's Android Play Games
// class: every call passes the current activity first and a native callback last, whose answer
// reaches the handler on the main thread. Main thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/base/Any.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Core/Delegates.h"

namespace Vyn {

class AndroidGooglePlayGames {
public:
    // The login's dictionary: "token" (the server auth code) and "id" (the player id), each none
    // when missing.
    using LoginResult = std::map<std::string, std::optional<std::string>>;
    using LoginHandler = std::function<void(bool success, std::int32_t code, const std::string& message,
                                            std::optional<LoginResult> data)>;

    AndroidGooglePlayGames();

    // "init" with the arguments as a JSON object text.
    void Init(const std::map<std::string, Host::Any>& args, OnVynSDKFinish<std::string> handler);
    // "requestServerSideAccess": data is the server auth code.
    void RequestServerSideAccess(bool forceRefresh, OnVynSDKFinish<std::string> handler);
    // "loadCurrentPlayer": data is the player as a JSON object text with "id".
    void LoadCurrentPlayer(OnVynSDKFinish<std::string> handler);
    void CheckAuthenticated(OnVynSDKFinish<std::string> handler);
    // Server-side access, then the current player.
    void Login(LoginHandler handler);

private:
    // Calls `method` with the activity, `args` and a native callback; a failure to call answers
    // (false, 2001, why, "") at the next pump.
    template <typename R, typename... Args>
    void Call(const char* method, OnVynSDKFinish<std::string> handler, Args&&... args);

    Platform::Android::JavaObject object_;
};

}  // namespace Vyn
