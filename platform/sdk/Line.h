// Platform::Line: a stand-in for the LINE login SDK: its set-up with a channel id and universal
// link, a login with scopes and a logout, each answered with a success value or an error on the
// SDK worker thread (as the SDK answers on a thread of its own). The login signs a test player
// in (a user id, a display name, a picture URL, an access token with its raw ID token, expiry and
// refresh token) unless a test scripts an error; calls are recorded. No LINE account or server is
// involved. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Line {

struct AccessToken {
    std::string Value;
    std::int64_t ExpiresIn = 0;
    // The raw ID token text the SDK reports.
    std::string IdTokenRaw;
    std::string RefreshToken;
};

struct UserProfile {
    std::string UserId;
    std::string DisplayName;
    std::string PictureUrl;
};

struct LoginResult {
    AccessToken accessToken;
    UserProfile userProfile;
};

struct Error {
    std::int32_t Code = 0;
    std::string Message;
};

// Either a success value or an error.
template <typename T>
struct Result {
    std::optional<T> Value;
    std::optional<Error> Err;
    bool IsSuccess() const { return Value.has_value(); }
    void Match(const std::function<void(const T&)>& onSuccess, const std::function<void(const Error&)>& onError) const {
        if (Value) {
            if (onSuccess) onSuccess(*Value);
        } else if (onError) {
            onError(Err.value_or(Error{}));
        }
    }
};

// What a logout succeeds with.
struct Unit {};

class LineSDK {
public:
    static void SetupSDK(const std::string& channelId, const std::string& universalLink);
    static void Login(const std::vector<std::string>& scopes, std::function<void(const Result<LoginResult>&)> action);
    static void Logout(std::function<void(const Result<Unit>&)> action);
};

struct LineSettings {
    LoginResult player{{"line-access-token", 2592000, "line-id-token", "line-refresh-token"},
                       {"U-line-1", "Line Player", "https://example.com/line.png"}};
    // Scripted failures; none: success.
    std::optional<Error> loginError;
    std::optional<Error> logoutError;
};

class LineStandIn {
public:
    static void Configure(const std::function<void(LineSettings&)>& edit);
    // One line per call: "SetupSDK <channel id> <universal link>", "Login profile,openid", "Logout".
    static std::vector<std::string> Calls();
    // The default settings and no records.
    static void Reset();
};

}  // namespace Platform::Line
