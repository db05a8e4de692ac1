// The channel configuration's load into the parameter store (above the channel bridges).
#include <exception>
#include <nlohmann/json.hpp>

#include "host/base/Format.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Login/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

void SDKAuthParameterTool::LoadVynConfig() {
    Utils::LogUtil* log = Utils::LogUtil::I();
    try {
        const std::string text = GlobalSDK::Instance().GetXmlConfigString().value_or(std::string());
        // With exceptions turned off, bad or empty text parses to a discarded value, which is not
        // an object and so ends in the check below. The log gets the text's length, not its
        // content.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object()) {
            if (log) log->Log(Host::Format("LoadVynConfig failed.config json is: <{0} characters>", text.size()));
            return;
        }
        // Strings are stored without quotes, other values as their JSON text: "a" gives a, 12
        // gives 12, true gives true.
        for (const auto& [key, value] : json.items())
            SetFirstLoadValue(key, value.is_string() ? value.get<std::string>() : value.dump());
        if (log) log->Log("LoadVynConfig success.");
    } catch (const std::exception& e) {
        if (log) log->LogError(std::string("LoadVynConfig exception.e=") + e.what());
    }
}

}  // namespace Vyn
