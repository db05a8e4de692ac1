// com.vyn.network.VYNNetworkManager: reads the request JSON, sends it through Host::WebRequest and
// turns the outcome into the reply JSON {"success", "httpCode", "message", "data" (Base64),
// "responseHeaders"}. The Bridge's reset builds the class anew, which drops the requests in flight
// (unanswered) and the settings.
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "host/base/Base64.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynNetwork.h"

namespace Platform::Android {

namespace {

using nlohmann::json;

// Performs an HTTP request described in JSON and reports the outcome to the caller's listener.
// Send parses the text, sets up a Host::WebRequest, puts it in the in-flight list and starts it;
// on completion Finished reads the outcome and Answer turns it into the reply. Settings and
// request texts sit in g_shared behind its mutex and can be read from any thread, while the
// in-flight list has no lock and belongs to the main thread. A request refused before sending is
// answered through the same path, with httpCode 0.
struct Shared {
    std::mutex mutex;
    VynNetworkSettings settings;
    std::vector<std::string> requests;
};
Shared g_shared;

// The requests of the running host that have not ended yet (main thread).
struct InFlight {
    explicit InFlight(Host::EngineContext& /*engine*/) {}
    // The list owns the requests. Holding them by pointer keeps each at a fixed address while the
    // vector grows, which the reference in Send and the address comparison on completion rely on.
    std::vector<std::unique_ptr<Host::WebRequest>> requests;
};
Host::EngineLocal<InFlight> g_inFlight;

void Answer(const ProxyRef& listener, bool success, long httpCode, const std::string& message,
            const std::optional<std::string>& body = std::nullopt, const json& headers = nullptr) {
    // Optional keys are left out, not sent as null: a refused request has neither "data" nor
    // "responseHeaders", while a response with an empty body still has "data".
    if (!listener) return;
    json reply = {{"success", success}, {"httpCode", httpCode}, {"message", message}};
    // Base64 lets a body of arbitrary bytes travel in JSON, whose strings must be valid UTF-8.
    if (body) reply["data"] = Host::Base64::Encode(*body);
    if (!headers.is_null()) reply["responseHeaders"] = headers;
    AndroidThread::CallProxy(listener, "onHttpTextResponse", {reply.dump()});
}

// The HTTP method of a method word of the request JSON; none for a word it cannot send.
std::optional<std::string> HttpMethod(const std::string& word) {
    // The comparison is exact and case-sensitive: "Get" becomes GET, but "GET" or "get" finds no
    // entry and the request is refused.
    static const std::pair<const char*, const char*> kMethods[] = {
        {"Get", "GET"},       {"Head", "HEAD"},   {"Post", "POST"},   {"Put", "PUT"},
        {"Delete", "DELETE"}, {"Patch", "PATCH"}, {"Merge", "MERGE"}, {"Options", "OPTIONS"}};
    for (const auto& [name, method] : kMethods)
        if (word == name) return method;
    return std::nullopt;
}

struct Parsed {
    std::string url;
    std::string method;
    std::optional<std::string> body;
    Host::WebHeaders headers;
};

// The whole request checked first; none with the reason when it cannot be sent.
std::optional<Parsed> Parse(const std::string& text, std::string& error) {
    // Parsing does not throw here; malformed text gives a discarded value, so it ends in the same
    // error as valid JSON that is an array or a number.
    const json request = json::parse(text, nullptr, false);
    if (!request.is_object()) {
        error = "the request is not a JSON object";
        return std::nullopt;
    }
    Parsed parsed;
    const auto url = request.find("url");
    const auto method = request.find("method");
    if (url == request.end() || !url->is_string() || url->get<std::string>().empty()) {
        error = "the request has no url";
        return std::nullopt;
    }
    if (method == request.end() || !method->is_string()) {
        error = "the request has no method";
        return std::nullopt;
    }
    parsed.url = url->get<std::string>();
    const auto http = HttpMethod(method->get<std::string>());
    if (!http) {
        error = "unsupported method " + method->get<std::string>();
        return std::nullopt;
    }
    parsed.method = *http;
    // A missing key means no body at all. A key that is present must hold a Base64 string, so even
    // null is refused, whereas null headers are accepted as none.
    if (const auto body = request.find("paramsBytesBase64"); body != request.end()) {
        const auto bytes = body->is_string() ? Host::Base64::Decode(body->get<std::string>()) : std::nullopt;
        if (!bytes) {
            error = "paramsBytesBase64 is not Base64";
            return std::nullopt;
        }
        parsed.body = std::string(bytes->begin(), bytes->end());
    }
    if (const auto headers = request.find("headers"); headers != request.end() && !headers->is_null()) {
        if (!headers->is_object()) {
            error = "headers is not a JSON object";
            return std::nullopt;
        }
        // One value that is not a string refuses the whole request, so nothing is sent with part
        // of its headers.
        for (const auto& [name, value] : headers->items()) {
            if (!value.is_string()) {
                error = "the header " + name + " is not a text";
                return std::nullopt;
            }
            parsed.headers.emplace_back(name, value.get<std::string>());
        }
    }
    return parsed;
}

// Reports each direction's progress to its listener, from the Android thread.
void WatchProgress(Host::WebRequest& request, ProxyRef upload, ProxyRef download) {
    if (!upload && !download) return;
    // Shared between calls of the callback to remember the previous report. If only the upload
    // count moves, say from 0 to 512, the upload listener is told and the download listener is
    // not.
    auto last = std::make_shared<Host::WebProgress>();
    request.SetProgressChanged([upload, download, last](const Host::WebProgress& now) {
        const auto tell = [](const ProxyRef& listener, std::uint64_t done, std::uint64_t total) {
            AndroidThread::CallProxy(listener, "onHttpProgressChange",
                                     {static_cast<std::int64_t>(done), static_cast<std::int64_t>(total), Value{}});
        };
        if (upload && (now.uploaded != last->uploaded || now.uploadTotal != last->uploadTotal))
            tell(upload, now.uploaded, now.uploadTotal);
        if (download && (now.downloaded != last->downloaded || now.downloadTotal != last->downloadTotal))
            tell(download, now.downloaded, now.downloadTotal);
        *last = now;
    });
}

void Finished(Host::WebRequest& done, const ProxyRef& listener) {
    if (done.State() == Host::WebRequestState::Finished) {
        const long status = done.ResponseCode();
        json headers = json::object();
        // Assigning by name means that a header occurring twice keeps its last value in the reply.
        for (const auto& [name, value] : done.ResponseHeaders()) headers[name] = value;
        // Any HTTP response lands in this branch. A 404 is reported with success false, yet still
        // with its status, headers and body.
        const bool success = status >= 200 && status <= 299;
        // The configured message applies to 2xx only and is read on completion, not at sending.
        // The order is configured text, then reason phrase, then a fallback such as "HTTP 204".
        const std::string worded = success ? VynNetwork::Settings().successMessage : std::string();
        const std::string message = !worded.empty()                ? worded
                                    : done.StatusMessage().empty() ? "HTTP " + std::to_string(status)
                                                                   : done.StatusMessage();
        Answer(listener, success, status, message, done.Text(), headers);
    } else {
        // No response: a connection, TLS or time-out failure, or a body over the cap.
        Answer(listener, false, 0, done.Error().empty() ? "Request failed" : done.Error());
    }
}

Value Send(const Invocation& call) {
    const std::string text = call.Arg<std::string>(0);
    const auto proxy = [&](std::size_t i) {
        const ProxyRef* p = std::get_if<ProxyRef>(&call.args[i]);
        return p ? *p : nullptr;
    };
    ProxyRef response = proxy(1);
    VynNetworkSettings settings;
    {
        // The text is recorded before any check, so Requests also lists refused ones. The settings
        // are copied once, so time-out, size limit and CA file stay as they were when the call
        // came in.
        std::lock_guard lock(g_shared.mutex);
        g_shared.requests.push_back(text);
        settings = g_shared.settings;
    }
    // The thread is checked before g_inFlight is touched, because the list has no lock. Both
    // failures share one answer.
    InFlight* inFlight = Host::Threads::IsMainThread() ? g_inFlight.Get() : nullptr;
    if (!inFlight) {
        Answer(response, false, 0, "VYNNetworkManager is called off the main thread or without a running host");
        return false;
    }
    std::string error;
    auto parsed = Parse(text, error);
    if (!parsed) {
        Answer(response, false, 0, "Bad request: " + error);
        return false;
    }
    auto request = std::make_unique<Host::WebRequest>(std::move(parsed->url), std::move(parsed->method));
    for (auto& [name, value] : parsed->headers) request->SetRequestHeader(std::move(name), std::move(value));
    if (parsed->body) request->SetBody(std::move(*parsed->body), {});
    request->SetTimeout(settings.timeoutSeconds);
    request->SetMaxBodyBytes(settings.maxBodyBytes);
    if (!settings.extraCaFile.empty()) request->SetExtraCaFile(settings.extraCaFile);
    WatchProgress(*request, proxy(2), proxy(3));
    // Finished runs first because it still reads done; the erase then destroys the request. Peek
    // is tested since the list may be gone by then.
    request->SetCompleted([response](Host::WebRequest& done) {
        Finished(done, response);
        if (InFlight* live = g_inFlight.Peek())
            std::erase_if(live->requests, [&](const auto& r) { return r.get() == &done; });
    });
    // The reference is taken before the move, which leaves request null. The list must own the
    // request before Send, so that the completion handler finds it there to erase.
    Host::WebRequest& sent = *request;
    inFlight->requests.push_back(std::move(request));
    sent.Send();
    // True means only that the request was started; whether it succeeded is told by the response
    // listener.
    return true;
}

StandInClass Manager() {
    using T = Type;
    StandInClass c(kVynNetworkClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Method("vynRequestTextHttp", {T::String, T::Object, T::Object, T::Object}, T::Boolean, &Send);
    return c;
}

}  // namespace

// The edit runs under the lock, so it must not call Settings or Requests, which would lock the
// same mutex again.
void VynNetwork::Configure(const std::function<void(VynNetworkSettings&)>& edit) {
    std::lock_guard lock(g_shared.mutex);
    edit(g_shared.settings);
}

VynNetworkSettings VynNetwork::Settings() {
    std::lock_guard lock(g_shared.mutex);
    return g_shared.settings;
}

std::vector<std::string> VynNetwork::Requests() {
    std::lock_guard lock(g_shared.mutex);
    return g_shared.requests;
}

int VynNetwork::InFlight() {
    // Off the main thread the count is 0 even while requests are running, as the list may not be
    // read there.
    const auto* inFlight = Host::Threads::IsMainThread() ? g_inFlight.Peek() : nullptr;
    return inFlight ? static_cast<int>(inFlight->requests.size()) : 0;
}

std::vector<StandInClass> VynNetworkStandInClasses() {
    {
        std::lock_guard lock(g_shared.mutex);
        g_shared.settings = {};
        g_shared.requests.clear();
    }
    // Clearing the list destroys the requests in it. Off the main thread it is left alone, so a
    // reset from another thread clears only the settings and the recorded texts.
    if (Host::Threads::IsMainThread())
        if (InFlight* inFlight = g_inFlight.Peek()) inFlight->requests.clear();
    return {Manager()};
}

}  // namespace Platform::Android
