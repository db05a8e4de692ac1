// What the parameter store takes from and gives to the channel bridge: the configuration read in
// at start-up, the custom parameters and the UI language (above the channel bridges).
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// SetValue asks this before it logs. A new key that holds a secret has to be added here, or its
// value is written to the log in full.
bool IsSecret(AuthParameterKey key) {
    return key == AuthParameterKey::TwitterClientSecret || key == AuthParameterKey::VKClientSecret ||
           key == AuthParameterKey::GoogleClientSecret || key == AuthParameterKey::FacebookClientSecret;
}
}  // namespace

void SDKAuthParameterTool::SetValue(AuthParameterKey key, std::string value) {
    // Both copies are taken before value is moved into the store; read afterwards, it would have
    // an unspecified content.
    const std::string shown = IsSecret(key) ? std::string() : value;
    const std::string language = value;
    SetFirstLoadValue(ToParameterString(key), std::move(value));
    Log(Host::Format("SDKAuth parameter tool set value.{0}={1}", key, shown));
    // Runs after the store is updated and its lock released, so the bridge call does not hold the
    // mutex.
    if (key == AuthParameterKey::UserDefinedLanguage) GlobalSDK::Instance().SetUiLanguage(language);
}

void SDKAuthParameterTool::LoadVynConfig() {
    try {
        // A missing configuration is treated as blank text. Blank text gives a null JSON value,
        // and with exceptions switched off malformed text gives a discarded one; neither is an
        // object, so both end at the check below.
        const std::string text = GlobalSDK::Instance().GetXmlConfigString().value_or(std::string());
        // The configuration carries channel secrets: none of it is logged.
        const auto json = Host::TextUtil::IsNullOrWhiteSpace(text)
                              ? nlohmann::ordered_json()
                              : nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_object()) {
            Log("LoadVynConfig failed.config json is: ");
            return;
        }
        Log("LoadVynConfig success.");
        for (const auto& [key, value] : json.items()) {
            // Checked member by member while storing: with a text, a null and a number in that
            // order, the text is kept, the null throws and the number is never reached. The
            // exception names the member and its type but not its value, because the message is
            // logged.
            if (!value.is_string() && !value.is_number() && !value.is_boolean())
                throw std::invalid_argument("the member '" + key + "' is " + value.type_name() +
                                            ", not a text, number or flag");
            SetFirstLoadValue(key, Utils::ValueText(value).value_or(""));
        }
    } catch (...) {
        Log("LoadVynConfig failed,IOS Channel Login config xml parse error." + Host::CaughtException::Current().message);
    }
}

std::optional<std::string> SDKAuthParameterTool::GetCustomParams(const std::string& key) {
    try {
        return GlobalSDK::Instance().GetCustomParams(key);
    } catch (...) {
        Log(Host::Format("Exception get custom params.key={0} e={1}", key, Host::CaughtException::Current().message));
        // A bridge failure gives a present but empty text, which a caller can tell from the absent
        // value the bridge itself may return.
        return std::string();
    }
}

bool SDKAuthParameterTool::GetCustomParamsBool(AuthParameterKey key) {
    const auto answer = GetCustomParams(ToParameterString(key));
    // Absent and empty answers both count as false. "TRUE" gives true, while "1" or "yes" gives
    // false.
    return answer && Host::TextUtil::ToLowerInvariant(*answer) == "true";
}

}  // namespace Vyn
