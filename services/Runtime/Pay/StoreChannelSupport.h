// What the Android store channels share: their log line, the Base64 verification payload, JSON
// reads of store and pay-service texts, and the activity a channel keeps once it has read it.
// Any thread.
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/base/Any.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Pay/SDKPayV3Proxy.h"

namespace Vyn::StoreChannel {

// A line through the services client's log, skipped while it is off.
void Log(const std::string& line);

// The standard Base64 text (padded) of the text's UTF-8 bytes.
std::string Payload(const std::string& text);

// The text as a JSON object; a null value for blank text, anything that is not JSON or a
// value that is not an object.
nlohmann::ordered_json ParseObject(const std::optional<std::string>& text);
// The member's text form; "" for no object, no such key or a null value.
std::string SafeGetString(const nlohmann::ordered_json& object, const std::string& key);
// The member's text form; none when the key is absent (or there is no object), "" for a null value.
std::optional<std::string> MemberText(const nlohmann::ordered_json& object, const std::string& key);
// Compact JSON; invalid UTF-8 replaced.
std::string Dump(const nlohmann::ordered_json& value);

// A channel extension's text: a std::string (or C string) it holds; none for anything else.
std::optional<std::string> ExtensionText(const Host::Any& extension);

// The pay service's list of the provider for a channel that sells from it: "buy_list" of the
// "/buylist" reply as JSON text (no data when the reply has none), 0 on success and -1 with the
// request's message otherwise; -1 "clientId is null" at once without start-up arguments. `name`
// is the channel's word in its log lines ("Ali pay", "Paypal").
void PayServiceProductList(const std::string& name, const std::string& provider,
                           SDKPayV3Proxy::GetProductListCallBack callBack);

// The player's current activity, read on first use from the player class and kept. A failure
// writes `failure` (to the engine log as a warning when `engineLog`, else to the client's log as
// an error) and is tried again at the next use.
class KeptActivity {
public:
    KeptActivity(const char* failure, bool engineLog) : failure_(failure), engineLog_(engineLog) {}
    Platform::Android::JavaObject Get();

private:
    const char* failure_;
    bool engineLog_;
    std::mutex mutex_;
    Platform::Android::JavaObject activity_;
};

}  // namespace Vyn::StoreChannel
