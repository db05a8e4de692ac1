// The older account record's reader (above the key-log uploader, which takes its failures).
#include "services/Runtime/Auth/AuthAccountInfo.h"

#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

using nlohmann::json;
namespace RV = ReplyValues;

using CredentialText::Log;
using CredentialText::LogError;

// A member's text read as an integer; `absent` when the member is missing.
template <typename Int, bool (*TryParse)(std::string_view, Int&)>
Int TextNumber(const json& dict, const char* key, Int absent) {
    // Only a missing member gives `absent`. One that is there but does not parse, such as "abc",
    // throws, and SetAuth2Info catches that.
    if (!RV::Find(dict, key)) return absent;
    const std::string text = RV::Text(dict, key);
    Int value{};
    if (!TryParse(text, value)) throw std::invalid_argument(std::string("the member \"") + key + "\" is no integer");
    return value;
}

}  // namespace

// Parses the text and passes the object on to SetAuth2Info. A reply that is valid JSON but no
// object, such as an array, goes on as null and leaves the record unchanged.
void AuthAccountInfo::SetAuthAccountInfo(const std::string& text) {
    if (Host::TextUtil::IsNullOrWhiteSpace(text)) {
        Log("Auth content is null while set auth account info.");
        return;
    }
    try {
        const json reply = Utils::ReadReply(text);
        SetAuth2Info(reply.is_object() ? &reply : nullptr);
    } catch (...) {
        std::string why = Host::CaughtException::Current().message;
        // The JSON library's parse errors quote the input after "; last read", and that input may
        // hold a token, so the tail is cut before the message is logged and uploaded.
        if (const auto cut = why.find("; last read"); cut != std::string::npos) why.resize(cut);
        const std::string message = CredentialText::Redact(Host::Format("Exception set auth account info.{0}", why));
        LogError(message);
        if (auto uploads = Utils::UploadLogUtil::Instance())
            uploads->UploadKeyLogs(Utils::UploadLogUtil::SdkSetAuthAccountInfo, message, "");
    }
}

// Fills the record in member order without rolling back. The texts come first, outside the try; in
// the try, a value that fails to convert ends the reading there. A bad expire_at, for example,
// keeps the new account_id but leaves forbid_type, forbid_until, error_code and error_msg at their
// earlier values.
void AuthAccountInfo::SetAuth2Info(const json* dict) {
    if (!dict || !dict->is_object()) {
        Log("SetAuth2Info is null");
        return;
    }
    jwt = RV::Text(*dict, "jwt");
    account_id_str = RV::Text(*dict, "account_id_str");
    account_name = RV::Text(*dict, "account_name");
    account_email = RV::Text(*dict, "account_email");
    acc_create_at = RV::Text(*dict, "acc_create_at");
    phone_password = RV::Text(*dict, "phone_password");
    ext_info = RV::Text(*dict, "ext_info");
    try {
        if (const json* value = RV::Find(*dict, "is_bind_phone_number")) IsBindPhone = RV::ToBool(*value);
        if (const json* value = RV::Find(*dict, "account_id")) account_id = RV::ToInt64(*value);
        if (const json* value = RV::Find(*dict, "allowed_scopes")) allowed_scopes = RV::List(*value);
        if (const json* value = RV::Find(*dict, "expire_at")) expire_at = RV::ToInt64(*value);
        forbid_type = RV::Text(*dict, "forbid_type");
        forbid_until = TextNumber<std::int64_t, Utils::TryParseInt64>(*dict, "forbid_until", 0);
        // A reply without error_code sets -1, not the 0 a fresh record starts with.
        error_code = TextNumber<std::int32_t, Utils::TryParseInt32>(*dict, "error_code", -1);
        // Unlike the other texts, a missing error_msg keeps the earlier one.
        if (RV::Find(*dict, "error_msg")) error_msg = RV::Text(*dict, "error_msg");
    } catch (const std::exception& e) {
        LogError(e.what());
    }
}

// "phone:123" gives "123"; "user:phone:123" gives none, since the prefix must come first.
std::optional<std::string> AuthAccountInfo::GetAccountPhoneNumber() const {
    if (!account_name.starts_with("phone:")) return std::nullopt;
    return Host::TextUtil::Replace(account_name, "phone:", "");
}

// Prints the fixed word "list" in place of the scopes, and leaves out the token, the email and the
// phone password.
std::string AuthAccountInfo::ToString() const {
    return Host::Format("account_id_str = {0}\naccount_id = {1}\naccount_name = {2}\nallowed_scopes = {3}\n"
                        "expire_at = {4}\next_info = {5}\n",
                        account_id_str, account_id, account_name, "list", expire_at, ext_info);
}

}  // namespace Vyn
