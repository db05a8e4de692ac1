// The message service (push token registration, the block list of message tags, live-activity
// registration) and the translate service. Every request must carry a character token the gateway
// issued as bearer and "client_id" in its query; each checks the fields it needs. The translation
// is "[<target>] " + the text, detected as the given source or "en".
#include <nlohmann/json.hpp>

#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

Reply JsonAnswer(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

std::string Filled(const RecordedRequest& request, std::string_view name) {
    const auto value = FieldValue(request.form, name);
    if (!value || value->empty()) throw BadRequest("missing field '" + std::string(name) + "'");
    return *value;
}

}  // namespace

std::string ServiceSet::BlockListOf(const std::string& characterToken) const {
    std::lock_guard lock(mutex_);
    const auto it = blockLists_.find(characterToken);
    return it == blockLists_.end() ? std::string() : it->second;
}

void ServiceSet::AddMessage(ServiceServer& server) {
    // Runs `answer` once the request names the client and its bearer is a character token; 401
    // otherwise.
    auto authorized = [this](auto answer) {
        return [this, answer](const RecordedRequest& request) {
            if (request.Query("client_id").value_or("").empty()) throw BadRequest("missing query field 'client_id'");
            if (!IsCharacterToken(request.Bearer()))
                return JsonAnswer({{"error_code", 401}, {"error_msg", "the bearer token is not known"}}, 401);
            return answer(request);
        };
    };
    server.On("POST", "/device/register/aws", authorized([](const RecordedRequest& request) {
                  for (const char* field : {"device_type", "device_token", "user_id", "for_user", "user_name"})
                      Filled(request, field);
                  if (!FieldValue(request.form, "language")) throw BadRequest("missing field 'language'");
                  return JsonAnswer({{"status", true}});
              }));
    server.On("GET", "/user/blocklist/messagetags", authorized([this](const RecordedRequest& request) {
                  return JsonAnswer({{"message_tags", BlockListOf(request.Bearer())}});
              }));
    server.On("PUT", "/user/blocklist/messagetags", authorized([this](const RecordedRequest& request) {
                  const auto tags = FieldValue(request.form, "message_tags");
                  if (!tags) throw BadRequest("missing field 'message_tags'");
                  std::lock_guard lock(mutex_);
                  blockLists_[request.Bearer()] = *tags;
                  return JsonAnswer({{"success", true}});
              }));
    server.On("POST", "/liveactivity/register", authorized([](const RecordedRequest& request) {
                  for (const char* field : {"push_token", "name", "bundle_id"}) Filled(request, field);
                  if (Filled(request, "endpoint_type") != "apns") throw BadRequest("endpoint_type must be apns");
                  return JsonAnswer({{"success", true}});
              }));
}

void ServiceSet::AddTranslate(ServiceServer& server) {
    server.On("POST", "/translate", [this](const RecordedRequest& request) {
        if (request.Query("client_id").value_or("").empty()) throw BadRequest("missing query field 'client_id'");
        if (!IsCharacterToken(request.Bearer()))
            return JsonAnswer({{"error_code", 401}, {"error_msg", "the bearer token is not known"}}, 401);
        const std::string text = Filled(request, "q");
        const std::string target = Filled(request, "target");
        const std::string source = FieldValue(request.form, "source").value_or("en");
        const json entry = {{"translatedText", "[" + target + "] " + text},
                            {"detectedSourceLanguage", source},
                            {"translator", "loopback"},
                            {"language", target}};
        return JsonAnswer({{"data", {{"translations", json::array({entry})}}}});
    });
}

}  // namespace Host::Testing::Services
