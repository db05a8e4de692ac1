// Platform::Facebook: a stand-in for the social SDK: its start, app activation, app events and
// purchases, the app id, the Graph API version, the settings' app-id list and selection, and link
// sharing. Nothing is sent: calls are recorded; the start's callback comes at once on the calling
// (main) thread, and a share's result when a test answers it. Main thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Facebook {

struct ShareResult {
    std::string postId{};
    bool cancelled = false;
    // Why the share failed; "" when it did not.
    std::string error{};
};

class FB {
public:
    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);
    static void LogPurchase(float amount, const std::string& currency, const std::map<std::string, std::string>& parameters);
    // The selected app id of the settings.
    static std::string AppId();
    static std::string GraphApiVersion();
    static void ShareLink(const std::string& uri, const std::string& title, const std::string& description,
                          std::function<void(const ShareResult&)> done);
};

// The SDK's own settings: the configured app ids and the selected one.
class FacebookSettings {
public:
    static std::vector<std::string> AppIds();
    static int SelectedAppIndex();
    static void SetSelectedAppIndex(int index);
};

class FacebookStandIn {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        std::map<std::string, std::string> parameters;
        // Set for a purchase (LogPurchase), with `valueToSum` as the amount.
        std::string currency{};
        bool operator==(const AppEvent&) const = default;
    };
    struct Share {
        std::string uri;
        std::string title;
        std::string description;
    };

    // Two app ids ("100000000000001", "100000000000002"), the first selected; nothing recorded.
    static void Reset();
    static void SetAppIds(std::vector<std::string> ids);
    static int InitCount();
    static int ActivateCount();
    static std::vector<AppEvent> Events();
    static std::vector<Share> Shares();
    // Answers the oldest share still open; false when none is.
    static bool AnswerShare(ShareResult result);
};

}  // namespace Platform::Facebook
