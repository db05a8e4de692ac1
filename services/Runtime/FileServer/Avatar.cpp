/*
 * Fills and queries avatar records held in memory. CreateFromDict turns a reply's dictionary into
 * records keyed by region, and the GetAvatar overloads look them up, the numeric one going through
 * the "cn" and "en" keys. The setters change one record and return whether it counts as changed,
 * and IsCanCache judges a record by its status alone.
 */
#include "services/Runtime/FileServer/Avatar.h"

#include <utility>

#include "host/base/Text.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
using Utils::CommonUtil;

// Nothing is assigned when the two sides are equal, so with no current id, a next of "" returns
// false and the id stays unset. With "a" current and no next id, enableSetNull decides: true
// clears it and returns true, false leaves "a".
bool SetId(std::optional<std::string>& current, const std::optional<std::string>& next, bool enableSetNull) {
    if (!next && !enableSetNull) return false;
    if (next.value_or("") == current.value_or("")) return false;
    current = next;
    return true;
}
}  // namespace

bool Avatar::SetAvatarId(const std::optional<std::string>& sysAvatarId, bool enableSetNull) {
    return SetId(avatarId, sysAvatarId, enableSetNull);
}

bool Avatar::SetAvatarFrameId(const std::optional<std::string>& sysAvatarFrameId, bool enableSetNull) {
    return SetId(avatarFrameId, sysAvatarFrameId, enableSetNull);
}

bool Avatar::SetCustomImageData(std::optional<Host::Bytes> customData) {
    // Bytes are not compared, so this counts as a change even for identical data or none.
    data = std::move(customData);
    return true;
}

Avatar& Avatar::UpdateCode(std::int32_t newCode) {
    code = newCode;
    return *this;
}

bool Avatar::IsCanCache() const {
    return code == HttpSucceed || code == 403 || code == HttpNotFound;
}

std::shared_ptr<Avatar> Avatars::GetAvatar(const std::string& regionKey) const {
    if (Host::TextUtil::IsNullOrWhiteSpace(regionKey)) return nullptr;
    auto it = entries.find(regionKey);
    return it == entries.end() ? nullptr : it->second;
}

std::shared_ptr<Avatar> Avatars::GetAvatar(std::int32_t region) const {
    return region != 0 ? GetCnAvatar() : GetEnAvatar();
}

std::shared_ptr<Avatars> Avatars::CreateFromDict(const DictObject::Map* dic, const std::string& dictKey) {
    std::optional<CommonUtil::Dict> object;
    if (Host::TextUtil::IsNullOrWhiteSpace(dictKey)) {
        // The dictionary is copied here, so the caller's map is never altered.
        if (dic) object = *dic;
    } else if (dic) {
        auto it = dic->find(dictKey);
        if (it != dic->end() && !it->second.is_null()) object = CommonUtil::Object2dict(Host::Any(it->second));
    }
    if (!object) {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) {
            log->Log("Fail create avatars from dict while dictionary invalid.dictKey=" + dictKey +
                     " dic=" + (dic ? nlohmann::json(*dic).dump() : std::string()));
        }
        return nullptr;
    }
    auto avatars = std::make_shared<Avatars>();
    for (const auto& [key, value] : *object) {
        // A null or unreadable entry is skipped by itself and the others are still kept; if none
        // is usable the result is an empty Avatars, not null.
        if (value.is_null()) continue;
        const auto entry = CommonUtil::Object2dict(Host::Any(value));
        if (!entry) continue;
        // The record is built on the address of entry, which therefore has to stay alive until
        // both fields are read.
        const DictObject record(&*entry);
        auto avatar = std::make_shared<Avatar>();
        avatar->code = record.GetInt("code", 0);
        avatar->url = record.GetString("visit_url");
        avatars->entries[key] = std::move(avatar);
    }
    return avatars;
}

}  // namespace Vyn
