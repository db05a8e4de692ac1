// The file server's upload routes: the gateway's "/character/avatar" (an image),
// "/character/avatar/metadata" (system avatar and frame ids) and "/character/resource", chat's
// "/chat/image/upload" and "/chat/file/upload", and the collector's "/logfile". Each takes a
// character token as bearer and "client_id" in the query; the files ride in a part "file". The
// avatar routes answer the avatars of both regions, the others the address the file would have,
// and keep what they were sent for the character the token was authorized for. The avatars are
// served under the file-server and content-delivery addresses at
// "/<game>/<character>/permanent/avatar" with "last-modified", "cache-control" and the id headers:
// 200 with the image, 403 for a refused one, 404 for none. The server keeps every request with its
// parts.
#include <cstdio>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "host/base/Clock.h"
#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

Reply JsonAnswer(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

const RecordedRequest::Part* FilePart(const RecordedRequest& request) {
    for (const auto& part : request.parts)
        if (part.name == "file") return &part;
    return nullptr;
}

// "ddd, dd MMM yyyy HH:mm:ss GMT" of Unix seconds.
std::string HttpDate(std::int64_t seconds) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char out[40];
    std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return out;
}

}  // namespace

std::string ServiceSet::CharacterOfToken(const std::string& characterToken) const {
    std::lock_guard lock(mutex_);
    const auto it = authorizedCharacters_.find(characterToken);
    return it == authorizedCharacters_.end() ? std::string() : it->second;
}

std::optional<StoredAvatar> ServiceSet::AvatarOf(const std::string& characterId) const {
    std::lock_guard lock(mutex_);
    const auto it = avatars_.find(characterId);
    if (it == avatars_.end()) return std::nullopt;
    return it->second;
}

void ServiceSet::SetAvatar(const std::string& characterId, std::optional<StoredAvatar> avatar) {
    std::lock_guard lock(mutex_);
    if (avatar)
        avatars_[characterId] = std::move(*avatar);
    else
        avatars_.erase(characterId);
}

void ServiceSet::AddAvatarDownloads(ServiceServer& server, bool ossHeaders, bool amzHeaders) {
    server.On("GET", "/[^/]+/.+/permanent/avatar", [this, ossHeaders, amzHeaders](const RecordedRequest& request) {
        const std::string tail = "/permanent/avatar";
        const std::size_t start = request.path.find('/', 1) + 1;
        const std::string character = request.path.substr(start, request.path.size() - tail.size() - start);
        const auto avatar = AvatarOf(character);
        if (!avatar) return JsonAnswer({{"code", 404}, {"message", "no avatar of " + character}}, 404);
        Reply reply = avatar->status == 200
                          ? Reply{200, avatar->image, avatar->mime.empty() ? "image/png" : avatar->mime}
                          : JsonAnswer({{"code", avatar->status}, {"message", "avatar refused"}}, avatar->status);
        reply.headers.emplace_back("Last-Modified", HttpDate(avatar->lastModified));
        reply.headers.emplace_back("Cache-Control", avatar->cacheControl);
        for (const auto& [family, on] : {std::pair{"x-oss-meta-", ossHeaders}, std::pair{"x-amz-meta-", amzHeaders}}) {
            if (!on) continue;
            if (!avatar->avatarId.empty())
                reply.headers.emplace_back(family + std::string("sys-avatar-id"), avatar->avatarId);
            if (!avatar->avatarFrameId.empty())
                reply.headers.emplace_back(family + std::string("sys-avatar-frame-id"), avatar->avatarFrameId);
        }
        return reply;
    });
}

void ServiceSet::AddFileServerUploads(const std::string& name, ServiceServer& server) {
    // A refusal for a request the route cannot take, or none.
    const auto refusal = [this](const RecordedRequest& request, bool needsFile) -> std::optional<Reply> {
        if (!IsCharacterToken(request.Bearer()))
            return JsonAnswer({{"code", 401}, {"message", "the bearer token is not a character token"}}, 401);
        if (!request.Query("client_id")) throw BadRequest("the query has no client_id");
        if (needsFile && (!FilePart(request) || FilePart(request)->content.empty()))
            throw BadRequest("the body has no part \"file\"");
        return std::nullopt;
    };
    const auto avatars = [this](const std::string& suffix) {
        const json result = {
            {"cn", {{"code", 200}, {"visit_url", Server("fileserver-cdn-cn-addr").Url("/avatar/" + suffix)}}},
            {"en", {{"code", 200}, {"visit_url", Server("fileserver-cdn-en-addr").Url("/avatar/" + suffix)}}}};
        return JsonAnswer({{"code", 200}, {"message", "success"}, {"result", result}});
    };
    const auto file = [this, refusal](const std::string& folder) {
        return [this, refusal, folder](const RecordedRequest& request) {
            if (auto refused = refusal(request, true)) return *refused;
            const std::string url =
                Server("fileserver-cdn-en-addr").Url("/" + folder + "/" + FilePart(request)->fileName);
            return JsonAnswer({{"code", 200}, {"message", "success"}, {"result", {{"url", url}}}});
        };
    };
    // Changes the stored avatar of the token's character (made when it has none).
    const auto store = [this](const RecordedRequest& request, const auto& change) {
        const std::string character = CharacterOfToken(request.Bearer());
        if (character.empty()) return;
        std::lock_guard lock(mutex_);
        StoredAvatar& avatar = avatars_[character];
        change(avatar);
        avatar.lastModified = Host::Clock::UtcUnixMilliseconds() / 1000;
    };
    if (name == "gateway2") {
        server.On("POST", "/character/avatar", [refusal, avatars, store](const RecordedRequest& request) {
            if (auto refused = refusal(request, true)) return *refused;
            store(request, [&](StoredAvatar& avatar) {
                avatar.image = FilePart(request)->content;
                avatar.mime = FilePart(request)->contentType;
            });
            return avatars("image");
        });
        server.On("POST", "/character/avatar/metadata", [refusal, avatars, store](const RecordedRequest& request) {
            if (auto refused = refusal(request, false)) return *refused;
            const auto id = FieldValue(request.form, "avatar_id");
            const auto frame = FieldValue(request.form, "avatar_frame_id");
            store(request, [&](StoredAvatar& avatar) {
                // A system avatar request without an id clears it.
                if (id || !frame) avatar.avatarId = id.value_or("");
                if (frame) avatar.avatarFrameId = *frame;
            });
            return avatars("metadata");
        });
        server.On("POST", "/character/resource", file("resource"));
    }
    if (name == "cproxyapi") {
        server.On("POST", "/chat/image/upload", file("chat/image"));
        server.On("POST", "/chat/file/upload", file("chat/file"));
    }
    if (name == "collector") server.On("POST", "/logfile", file("logfile"));
}

}  // namespace Host::Testing::Services
