// Platform::Android::VynChat: the services client's Android chat library,
// com.vyn.sdk.chat.ChatManager, as a stand-in that really connects: getInstance answers one
// library object whose login(activity, client id, character id, password, host, port, time-out,
// flag) opens the chat proxy's endpoint over "wss" only, with the peer's certificate and name
// checked (the settings' extra authority besides the system's), the password sent as a bearer
// token and the URL's values percent-encoded. Every text message that comes in reaches the
// listener's onMessage on the Android thread; the library counts as online once the proxy's
// "login" stanza told of success, until the socket closes. A connection that cannot be opened
// reaches the listener as a failed "login" stanza. Messages above the size cap close the socket
// with 1009. sendMessage sends one text frame, disconnect closes. The password is never logged
// or recorded. Any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Android {

inline constexpr const char* kVynChatClass = "com.vyn.sdk.chat.ChatManager";
inline constexpr const char* kVynChatListener = "com.vyn.sdk.chat.IChatWebSocketListener";

struct VynChatSettings {
    // Authorities trusted besides the system's (a development set of services); empty: none.
    std::string extraCaFile;
    // An inbound message larger than this closes the connection with 1009.
    std::size_t maxMessageBytes = 1u << 20;
};

class VynChat {
public:
    static void Configure(const std::function<void(VynChatSettings&)>& edit);
    static VynChatSettings Settings();
    // The calls made so far, without the password: "login <client id> <character id> <host>
    // <port>", "sendMessage <text>", "disconnect", "isOnline", "onDestroy".
    static std::vector<std::string> Calls();
    // The address the last login opened ("" before one).
    static std::string LastUrl();
    // "wss://host:port/vyn/cproxy/ws?bundle_id=..&client_id=..&protocl=json&character_id=..", the
    // values percent-encoded; "" for a host that is no plain name or address.
    static std::string EndpointUrl(const std::string& host, int port, const std::string& bundleId,
                                   const std::string& clientId, const std::string& characterId);
};

}  // namespace Platform::Android
