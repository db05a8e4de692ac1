// Platform::Android::VynNetwork: the services client's Android network library,
// com.vyn.network.VYNNetworkManager, as a stand-in that really sends: vynRequestTextHttp(request
// JSON, response listener, upload and download progress listeners) performs the request through
// the host's HTTP client, certificates always checked, with a time-out and no retry, and answers
// the response listener once with the reply JSON on the Android thread; progress comes from there
// too. Any thread (vynRequestTextHttp itself: the main thread, as the host's client requires).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Android {

inline constexpr const char* kVynNetworkClass = "com.vyn.network.VYNNetworkManager";
inline constexpr const char* kVynHttpTextResponse = "com.vyn.network.OnHttpTextResponse";
inline constexpr const char* kVynHttpProgressChange = "com.vyn.network.OnHttpProgressChange";

struct VynNetworkSettings {
    // A request not complete after this many seconds fails as timed out.
    int timeoutSeconds = 30;
    // Authorities trusted besides the system's (a development set of services); empty: none.
    std::string extraCaFile;
    // A response body larger than this fails the request.
    std::size_t maxBodyBytes = 32u << 20;
    // The message of an answer with a 2xx status, as an Android library may word it ("success");
    // empty: the status line's reason phrase ("OK").
    std::string successMessage;
};

class VynNetwork {
public:
    static void Configure(const std::function<void(VynNetworkSettings&)>& edit);
    static VynNetworkSettings Settings();
    // The request texts handed to vynRequestTextHttp since the last reset, in order.
    static std::vector<std::string> Requests();
    // Requests sent and not answered yet.
    static int InFlight();
};

}  // namespace Platform::Android
