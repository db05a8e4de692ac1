// Vyn::Avatar and Vyn::Avatars: a character's avatar as the file server hands it to the app (the
// image, its system avatar and frame ids, its source, status, region and cache expiry), and the
// per-region avatar addresses an upload reply gives. Plain data; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/base/Bytes.h"
#include "services/Runtime/Utils/DictObject.h"

namespace Vyn {

class Avatar {
public:
    static constexpr std::int32_t HttpSucceed = 200;

    std::int32_t HttpNotFound = 404;
    // The download's HTTP status, or the code an upload reply gave.
    std::int32_t code = 0;
    std::optional<std::string> url;
    std::optional<std::string> avatarId;
    std::optional<std::string> avatarFrameId;
    std::optional<Host::Bytes> data;
    // Unix seconds (UTC) until which a cached copy may be served; 0 or less: never.
    std::int64_t CacheExpiryTimeSec = 0;
    // SDKFileServer::Region: OVERSEA 0, DOMESTIC 1.
    std::int32_t Region = 0;

    // True when the id changed. A null id is taken only with `enableSetNull`; null and "" are equal.
    bool SetAvatarId(const std::optional<std::string>& sysAvatarId, bool enableSetNull);
    bool SetAvatarFrameId(const std::optional<std::string>& sysAvatarFrameId, bool enableSetNull);
    bool SetCustomImageData(std::optional<Host::Bytes> customData);
    Avatar& UpdateCode(std::int32_t newCode);
    // Only records of these statuses go to the cache: 200, 403, 404.
    bool IsCanCache() const;
};

class Avatars {
public:
    using Map = std::unordered_map<std::string, std::shared_ptr<Avatar>>;

    // The record under a region key; null for a blank or absent key.
    std::shared_ptr<Avatar> GetAvatar(const std::string& regionKey) const;
    std::shared_ptr<Avatar> GetCnAvatar() const { return GetAvatar("cn"); }
    std::shared_ptr<Avatar> GetEnAvatar() const { return GetAvatar("en"); }
    // Region 0 is oversea ("en"); any other number domestic ("cn").
    std::shared_ptr<Avatar> GetAvatar(std::int32_t region) const;

    // The records (code and url) of `dic`'s object under `dictKey` (`dic` itself for a blank key),
    // one per entry that is an object or an object's JSON text; null (logged) when there is no
    // object to read.
    static std::shared_ptr<Avatars> CreateFromDict(const DictObject::Map* dic, const std::string& dictKey);

    Map entries;
};

}  // namespace Vyn
