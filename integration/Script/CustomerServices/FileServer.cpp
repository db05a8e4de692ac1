#include "integration/Script/CustomerServices/FileServer.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/ListPool.h"
#include "host/base/Any.h"
#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
using Vyn::SDKFileServer;

struct State {
    explicit State(Host::EngineContext&) {}
    std::string m_Env;
    SDKFileServer::FileCheckProvider m_Provider = SDKFileServer::FileCheckProvider::Google;
};
Host::EngineLocal<State> g_state;

void Debug(const std::string& line, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, line, member);
}

// The "visit_url" of the reply's "result" -> "en" object; none when the reply has no such entry.
std::optional<std::string> VisitUrl(const std::string& content) {
    const auto reply = nlohmann::json::parse(content, nullptr, false);
    if (!reply.is_object()) return std::nullopt;
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) return std::nullopt;
    const auto en = result->find("en");
    if (en == result->end() || !en->is_object()) return std::nullopt;
    const auto url = en->find("visit_url");
    return url != en->end() && url->is_string() ? url->get<std::string>() : std::string();
}
}  // namespace

void FileServer::Init(const std::string& environment, SDKFileServer::FileCheckProvider provider) {
    if (State* state = g_state.Get()) {
        state->m_Env = environment;
        state->m_Provider = provider;
    }
    SDKFileServer::SharedManager();
}

void FileServer::UploadData(const Host::Bytes& data, SuccessCallback success, FailureCallback failure,
                            ProgressCallback progress, const std::string& mime, const std::string& /*fileName*/,
                            const std::string& dirPrefix) {
    const State* state = g_state.Get();
    using Providers = Utility::ListPool<SDKFileServer::FileCheckProvider>;
    Providers::List* providers = Providers::Get();
    providers->push_back(state ? state->m_Provider : SDKFileServer::FileCheckProvider::Google);
    SDKFileServer::V3UploadProgress relay;
    if (progress) relay = [progress](std::int64_t uploaded, std::int64_t length) { progress(length, uploaded); };
    SDKFileServer::UploadFile(
        data,
        [success = std::move(success), failure = std::move(failure)](
            bool succeeded, const std::optional<std::string>& message, const Host::Any& content) {
            if (!succeeded) {
                D::Error("Failed to upload data: " + message.value_or(""));
                if (failure) failure(message.value_or(""));
                return;
            }
            const auto* text = Host::As<std::string>(content);
            const auto url = text ? VisitUrl(*text) : std::nullopt;
            if (!url) return;
            Debug("Update data succeed", "UploadData");
            if (success) success(*url);
        },
        relay, mime, state ? state->m_Env : std::string(), SDKFileServer::FileCheckType::StrongCheck, dirPrefix,
        providers);
    Providers::Release(providers);
}

void FileServer::DownloadData(const std::string& url, DownloadSuccess success, FailureCallback failure,
                              ProgressCallback progress) {
    Debug("Download url: " + url, "DownloadData");
    SDKFileServer::V3DownloadProgress relay;
    if (progress) relay = [progress](std::int64_t done, std::int64_t total) { progress(total, done); };
    SDKFileServer::DownloadFile(
        url,
        [url, success = std::move(success), failure = std::move(failure)](
            bool succeeded, const std::optional<std::string>& message, const std::optional<Host::Bytes>& bytes) {
            if (succeeded) {
                const Host::Bytes data = bytes.value_or(Host::Bytes());
                if (D::I()) Debug(Host::Format("File downloaded: {0}, {1}", url, data.size()), "DownloadData");
                if (success) success(data, "", "");
                return;
            }
            D::Error("Failed to download file " + url + ", error: " + message.value_or(""));
            if (failure) failure(message.value_or(""));
        },
        std::move(relay));
}

}  // namespace Qor
