#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "host/base/Base64.h"
#include "host/base/Text.h"
#include "host/base/Xml.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {

struct HostTable {
    explicit HostTable(Host::EngineContext& /*engine*/) {}
    std::unique_ptr<SdkUserTable> table;
};
Host::EngineLocal<HostTable> g_table;

// The table's files are readable by their owner alone.
constexpr unsigned kPrivateMode = 0600;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string Text(const std::optional<std::string>& value) {
    return value.value_or("");
}

std::string ToBase64(std::string_view text) {
    return Host::Base64::Encode(Host::ByteView(text));
}

std::optional<std::string> FromBase64(std::string_view text) {
    const auto bytes = Host::Base64::Decode(text);
    if (!bytes) return std::nullopt;
    return Host::ToText(*bytes);
}

// The token as the file keeps it: sealed under the app key, behind the version mark. "" for none;
// none when it cannot be sealed (the entry then keeps no token rather than one in the clear).
std::optional<std::string> ProtectToken(const std::optional<std::string>& token) {
    if (!token || token->empty()) return std::string();
    Platform::ProtectedStore* store = Platform::ProtectedStore::Current();
    const auto sealed = store ? store->SealWithAppKey(SdkUserTable::kTokenKeyName, *token) : std::nullopt;
    if (!sealed) return std::nullopt;
    return SdkUserTable::kProtectedPrefix + ToBase64(*sealed);
}

// The token of a "token" value in either form; none when it does not decode.
std::optional<std::string> ReadToken(std::string_view value) {
    const std::string_view prefix = SdkUserTable::kProtectedPrefix;
    if (!value.starts_with(prefix)) return FromBase64(value);  // the older unprotected form
    const auto sealed = FromBase64(value.substr(prefix.size()));
    Platform::ProtectedStore* store = Platform::ProtectedStore::Current();
    if (!sealed || !store) return std::nullopt;
    return store->OpenWithAppKey(SdkUserTable::kTokenKeyName, *sealed);
}

// The avatar address without the value of its "access_token" parameter (a channel's picture
// address may carry the login's token).
std::string AvatarWithoutToken(const std::optional<std::string>& url) {
    const std::string text = Text(url);
    const auto query = text.find('?');
    if (query == std::string::npos) return text;
    const auto fragment = text.find('#', query);
    const std::string tail = fragment == std::string::npos ? std::string() : text.substr(fragment);
    std::string kept;
    for (const std::string& part : Host::TextUtil::Split(
             text.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1), "&")) {
        const std::string name = part.substr(0, part.find('='));
        if (Host::TextUtil::ToLowerInvariant(name) == "access_token") continue;
        kept += (kept.empty() ? "" : "&") + part;
    }
    return text.substr(0, query) + (kept.empty() ? "" : "?" + kept) + tail;
}

// The members of a JSON value without those that carry credentials, at every depth.
void DropCredentials(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (CredentialText::IsCredentialName(it.key())) {
                it = value.erase(it);
            } else {
                DropCredentials(it.value());
                ++it;
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) DropCredentials(item);
    }
}

// The channel's profile text as the file keeps it: JSON without its credential members, any
// other text with credential values masked.
std::string ExtraWithoutCredentials(const std::optional<std::string>& jsonString) {
    const std::string text = Text(jsonString);
    if (text.empty()) return text;
    auto json = Utils::ParseOrderedReply(text);
    if (json.is_discarded()) return CredentialText::Redact(text);
    DropCredentials(json);
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// Writes the ten attributes of an entry; those already there keep their places.
void SetAuthElement(pugi::xml_node node, const SDKAuthChannelUserInfo& info, const std::string& token) {
    SetAttribute(node, "login_type", std::to_string(info.LoginType));
    SetAttribute(node, "login_timestamp", std::to_string(info.LoginTimeStamp));
    SetAttribute(node, "token", token);
    SetAttribute(node, "user_id", ToBase64(Text(info.UserId)));
    SetAttribute(node, "email", Text(info.Email));
    SetAttribute(node, "avatar_url", AvatarWithoutToken(info.AvatarURL));
    SetAttribute(node, "extra", ExtraWithoutCredentials(info.JsonString));
    SetAttribute(node, "user_name", Text(info.UserName));
    SetAttribute(node, "first_name", Text(info.FirstName));
    SetAttribute(node, "last_name", Text(info.LastName));
}

// The entry of one element; none (logged) for one whose numbers or encoded texts do not read.
std::optional<SDKAuthChannelUserInfo> ReadEntry(pugi::xml_node node) {
    SDKAuthChannelUserInfo info;
    std::int64_t stamp = 0;
    if (!Utils::TryParseInt32(node.attribute("login_type").value(), info.LoginType) ||
        !Utils::TryParseInt64(node.attribute("login_timestamp").value(), stamp)) {
        Log("SdkUserTable skips an entry whose login type or time is not a number");
        return std::nullopt;
    }
    info.LoginTimeStamp = stamp;
    info.UserId = FromBase64(node.attribute("user_id").value());
    info.Token = ReadToken(node.attribute("token").value());
    if (!info.UserId || !info.Token) {
        Log("SdkUserTable skips an entry whose user id or token does not decode");
        return std::nullopt;
    }
    info.Email = node.attribute("email").value();
    info.AvatarURL = node.attribute("avatar_url").value();
    info.JsonString = node.attribute("extra").value();
    info.UserName = node.attribute("user_name").value();
    info.FirstName = node.attribute("first_name").value();
    info.LastName = node.attribute("last_name").value();
    return info;
}

// Whether the element is the entry of this channel and user id (an element that does not read
// matches nothing).
bool Matches(pugi::xml_node node, const SDKAuthChannelUserInfo& info) {
    std::int32_t type = 0;
    if (!Utils::TryParseInt32(node.attribute("login_type").value(), type) || type != info.LoginType) return false;
    const auto userId = FromBase64(node.attribute("user_id").value());
    return userId && *userId == Text(info.UserId);
}

std::string EmptyDocument() {
    pugi::xml_document document;
    document.append_child("root");
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool Save(const pugi::xml_document& document, const std::string& path) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string error;
    if (Host::WriteFileAtomically(path, out.str(), &error, kPrivateMode)) return true;
    Log("SdkUserTable could not be saved: " + error);
    return false;
}

// Moves a damaged file aside as "<name>.bad" (a later one gets a time mark) and starts a new one.
void SetAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    std::string aside = path + ".bad";
    if (std::filesystem::exists(aside, ec))
        aside += "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::filesystem::rename(path, aside, ec);
    Log("SdkUserTable is damaged (" + why + "); it was kept as " + (ec ? std::string("nothing") : aside) +
        " and a new one started");
    Host::WriteFileAtomically(path, EmptyDocument(), nullptr, kPrivateMode);
}

// Seals the tokens an older version kept in the unprotected form; whether any was. A token that
// cannot be sealed now (no protected store) stays as it was, to be sealed at a later read.
bool SealOlderTokens(pugi::xml_document& document) {
    bool sealed = false;
    for (pugi::xml_node node : document.child("root").children()) {
        if (node.type() != pugi::node_element) continue;
        pugi::xml_attribute attribute = node.attribute("token");
        const std::string_view value = attribute.value();
        if (value.empty() || value.starts_with(SdkUserTable::kProtectedPrefix)) continue;
        const auto token = FromBase64(value);
        const auto protectedToken = token ? ProtectToken(*token) : std::nullopt;
        if (!protectedToken) continue;
        attribute.set_value(protectedToken->c_str());
        sealed = true;
    }
    return sealed;
}

// The document of the file; none for no file. A damaged one is set aside and an empty one given.
std::unique_ptr<pugi::xml_document> Load(const std::string& path, std::size_t maxBytes) {
    if (!Exists(path)) return nullptr;
    std::string error;
    const auto text = Host::ReadWholeFile(path, maxBytes, &error);
    if (!text) {
        if (!Exists(path)) return nullptr;
        SetAside(path, "larger than " + std::to_string(maxBytes) + " bytes or unreadable");
    } else if (auto document = Host::ParseXml(*text, &error, maxBytes)) {
        if (!document->child("root")) document->append_child("root");
        if (SealOlderTokens(*document)) {
            Log("SdkUserTable sealed the tokens an older version kept unprotected");
            Save(*document, path);
        }
        return document;
    } else {
        SetAside(path, error);
    }
    auto document = std::make_unique<pugi::xml_document>();
    document->append_child("root");
    return document;
}

}  // namespace

SdkUserTable* SdkUserTable::Ins() {
    HostTable* host = g_table.Get();
    if (!host) return nullptr;
    if (!host->table) {
        const auto settings = Utils::VynSettings::Current();
        const std::string prefix = settings ? settings->fileNamePrefix : std::string();
        host->table = std::make_unique<SdkUserTable>(Host::Folders::Persistent() + "/" + prefix + "_USER_TABLE.xml");
    }
    return host->table.get();
}

SdkUserTable::SdkUserTable(std::string path, std::size_t maxFileBytes)
    : path_(std::move(path)), maxFileBytes_(maxFileBytes) {
    Host::RemoveStaleTemporaries(path_);
    // The table holds e-mail addresses and names: the owner's alone (an older version's file too).
    if (Exists(path_)) {
        Host::RestrictToOwner(path_);
        return;
    }
    std::string error;
    if (Host::WriteFileAtomically(path_, EmptyDocument(), &error, kPrivateMode))
        Log("Create SdkUserTable");
    else
        Log("SdkUserTable could not be created: " + error);
}

void SdkUserTable::UpdateInfo(const SDKAuthChannelUserInfo* authUserInfo) {
    if (!Exists(path_)) {
        Log("UpdateInfo...VYN_USER_TABLE.xml doesn't exist");
        return;
    }
    if (!authUserInfo) {
        Log("null authUserInfo");
        return;
    }
    const auto token = ProtectToken(authUserInfo->Token);
    if (!token) Log("SdkUserTable keeps the entry without its token: the protected store cannot seal it");
    auto document = Load(path_, maxFileBytes_);
    if (!document) return;
    pugi::xml_node root = document->child("root");
    pugi::xml_node entry;
    for (pugi::xml_node node : root.children())
        if (node.type() == pugi::node_element && Matches(node, *authUserInfo)) {
            entry = node;
            break;
        }
    if (entry) {
        Log("SdkUserTable.ModifyInfo");
    } else {
        Log("SdkUserTable.AddInfo");
        entry = root.append_child("info");
    }
    SetAuthElement(entry, *authUserInfo, token.value_or(""));
    Save(*document, path_);
}

std::optional<std::vector<SDKAuthChannelUserInfo>> SdkUserTable::GetInfo() {
    const auto document = Load(path_, maxFileBytes_);
    if (!document) return std::nullopt;
    std::vector<SDKAuthChannelUserInfo> entries;
    for (pugi::xml_node node : document->child("root").children()) {
        if (node.type() != pugi::node_element) continue;
        if (auto entry = ReadEntry(node)) entries.push_back(std::move(*entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.LoginTimeStamp > b.LoginTimeStamp; });
    return entries;
}

std::optional<SDKAuthChannelUserInfo> SdkUserTable::GetLastInfo() {
    const auto entries = GetInfo();
    if (!entries || entries->empty()) return std::nullopt;
    return entries->front();
}

void SdkUserTable::DeleteInfo(const SDKAuthChannelUserInfo* authUserInfo) {
    if (!Exists(path_)) {
        Log("DeleteInfo...VYN_USER_TABLE.xml doesn't exist");
        return;
    }
    auto document = Load(path_, maxFileBytes_);
    if (!document) return;
    pugi::xml_node root = document->child("root");
    if (authUserInfo)
        for (pugi::xml_node node : root.children())
            if (node.type() == pugi::node_element && Matches(node, *authUserInfo)) {
                root.remove_child(node);
                break;
            }
    Save(*document, path_);
}

}  // namespace Vyn
