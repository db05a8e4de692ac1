// The readers of the gateway's character replies: the character authorize reply into the
// character record (and the shared character token), and one element of the character list.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/Format.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Gateway/CharacterStruct.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Core/SDKGateWayResultInfo.h"
#include "services/Runtime/Utils/DictObject.h"
#include "services/Runtime/Utils/GlobalUtil.h"

namespace Vyn {

namespace {

using nlohmann::json;
namespace RV = ReplyValues;

using CredentialText::Log;
using CredentialText::Warning;

// The element as JSON: a text is parsed (none when it is not JSON), a map or JSON value taken as
// it is; `empty` tells a missing or blank element.
std::optional<json> ElementJson(const Host::Any& data, bool& empty) {
    empty = false;
    if (!data.has_value()) {
        empty = true;
        return std::nullopt;
    }
    // An empty text counts as a missing element. A text that does not parse gives none with
    // `empty` false, which lets SaveData log the two cases differently.
    if (const auto* text = Host::As<std::string>(data)) {
        empty = text->empty();
        std::string error;
        return empty ? std::nullopt : RV::Parse(*text, error);
    }
    if (const auto* value = Host::As<json>(data)) {
        empty = value->is_null();
        return *value;
    }
    if (const auto* map = Host::As<DictObject::Map>(data)) return json(*map);
    if (const auto* dict = Host::As<DictObject>(data)) return json(DictObject::Map(*dict));
    // A value of another type is not empty but unusable, so SaveData reports it as no dictionary.
    return std::nullopt;
}

// A required member's text form; a missing member or a null value fails.
std::string RequiredText(const json& object, const char* key) {
    // The null test is separate because a member that holds null is still present.
    const json& value = RV::Required(object, key);
    if (value.is_null()) throw std::invalid_argument(std::string("the member \"") + key + "\" is null");
    return RV::Text(object, key);
}

}  // namespace

// Text that is not JSON is logged and leaves the record and the shared token untouched.
void SDKGateWayResultInfo::SetGateway2Info(const std::string& text) {
    std::string error;
    const auto reply = RV::Parse(text, error);
    if (!reply) {
        Warning(error);
        return;
    }
    SetGateway2Info(&*reply);
}

// Stores the texts first, then the two numbers, each in its own try: a bad device_token_duration
// is logged and keeps its earlier value, and expire_at is still read.
void SDKGateWayResultInfo::SetGateway2Info(const json* parsed) {
    if (!parsed || !parsed->is_object()) {
        Warning("SetAuth2Info is null");
        return;
    }
    const json& reply = *parsed;
    character_jwt_token = RV::Text(reply, "jwt");
    // The shared slot is set along with the field, so both hold the token of the latest reply.
    Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set(character_jwt_token);
    character_id_token = RV::Text(reply, "id_token");
    account_id = RV::Text(reply, "account_id");
    // A null duration is passed over like a missing one and keeps the earlier value.
    if (const json* value = RV::Find(reply, "device_token_duration"); value && !value->is_null()) {
        try {
            device_token_duration = RV::ToInt64(*value);
        } catch (const std::exception& e) {
            Warning(std::string("Error parse device token duration.") + e.what());
        }
    }
    if (const json* value = RV::Find(reply, "expire_at")) {
        try {
            expire_at = RV::ToInt64(*value);
        } catch (const std::exception& e) {
            Warning(e.what());
        }
    }
}

std::string SDKGateWayResultInfo::ToString() const {
    return Host::Format("account_id = {0}\nexpire_at = {1}\ndata = {2}\n", account_id, expire_at, data);
}

// True only when every member was there and could be read. The fields are assigned one after
// another with no rollback: if "level" is missing, CharacterId to LastLogin already hold new
// values while Level and the later ones keep the old, so after false the record may be a mixture
// and should not be used.
bool CharacterStruct::SaveData(const Host::Any& originalData) {
    bool empty = false;
    const auto element = ElementJson(originalData, empty);
    if (empty) {
        Log("Character originalData is null while save character info.");
        return false;
    }
    // Reached with text that is not JSON, and with JSON that is no object, such as a list.
    if (!element || !element->is_object()) {
        Log("originalData to dic is null.");
        return false;
    }
    try {
        CharacterId = RequiredText(*element, "character_id");
        Forbidden = RequiredText(*element, "forbidden") == "Success";
        Icon = RequiredText(*element, "icon");
        IconFrame = RequiredText(*element, "icon_frame");
        LastLogin = RequiredText(*element, "last_login");
        Level = RequiredText(*element, "level");
        MetaInfo = RequiredText(*element, "meta_info");
        NickName = RequiredText(*element, "nickname");
        Power = RequiredText(*element, "power");
        ServerId = RequiredText(*element, "server_id");
        Title = RequiredText(*element, "title");
        VipLevel = RequiredText(*element, "vip_level");
        const json& count = RV::Required(*element, "login_count");
        // Tested here because the count is read as a number and does not pass through
        // RequiredText, which refuses null for the texts.
        if (count.is_null()) throw std::invalid_argument("the member \"login_count\" is null");
        LoginCount = RV::ToInt32(count);
        return true;
    } catch (const std::exception& e) {
        Log(Host::Format("Exception save character info: {0}", e.what()));
        return false;
    }
}

}  // namespace Vyn
