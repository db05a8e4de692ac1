// The file server's upload routes: the gateway's "/character/avatar" (an image),
// "/character/avatar/metadata" (system avatar and frame ids) and "/character/resource", chat's
// "/chat/image/upload" and "/chat/file/upload", and the collector's "/logfile". Each takes a
// character token as bearer and "client_id" in the query; the files ride in a part "file". The
// avatar routes answer the avatars of both regions, the others the address the file would have.
// The server keeps every request with its parts.
#include <nlohmann/json.hpp>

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

}  // namespace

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
    if (name == "gateway2") {
        server.On("POST", "/character/avatar", [refusal, avatars](const RecordedRequest& request) {
            if (auto refused = refusal(request, true)) return *refused;
            return avatars("image");
        });
        server.On("POST", "/character/avatar/metadata", [refusal, avatars](const RecordedRequest& request) {
            if (auto refused = refusal(request, false)) return *refused;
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
