/*
 * Builds an HTTP request on the main thread, hands it to the request service and brings the
 * outcome back. Settings go into a WebTransfer shared with the worker, so the setters that touch
 * it do nothing once the request is sent. While the transfer runs, progress comes from its atomics
 * and early headers from its mutex-guarded live fields. Once its done flag is set, Publish moves
 * the results into the request a single time and the getters answer from there. OnFrameStart, run
 * once a frame, applies the time-out and delivers the callbacks.
 */
#include "host/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "host/base/AsciiText.h"
#include "host/base/Log.h"
#include "host/base/RunSetting.h"
#include "host/loop/Time.h"
#include "host/net/WebRequestService.h"
#include "host/net/WebTransfer.h"

namespace Host {

namespace {

// An unknown total (0) gives 0 instead of a division by zero, and more bytes than announced stay
// at 1: 50 of 200 is 0.25, 250 of 200 is 1.
float Fraction(std::uint64_t now, std::uint64_t total) {
    if (total == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(now) / static_cast<double>(total)));
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), transfer_(std::make_shared<WebTransfer>()) {
    transfer_->url = url_;
    transfer_->method = method_;
}

WebRequest::~WebRequest() {
    // Must come before the early return: a request that is done but not yet notified has not been
    // forgotten by OnFrameStart.
    WebRequestService::Forget(this);
    if (!sent_ || transfer_->done.load()) return;
    // Disposed while running: the worker stops the transfer and removes any partial file.
    if (auto* service = WebRequestService::Current()) {
        service->Cancel(*transfer_, WebCancel::Abort);
    } else {
        transfer_->cancel = WebCancel::Abort;
    }
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), "GET");
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::make_unique<WebRequest>(std::move(url), "POST");
    request->SetBody(std::move(body), std::move(contentType));
    return request;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::span<const std::uint8_t> body,
                                             std::string contentType) {
    return Post(std::move(url), std::string(body.begin(), body.end()), std::move(contentType));
}

// Works byte by byte: a blank becomes "%20" (not "+"), and a UTF-8 "é" becomes "%C3%A9". The
// unsigned char keeps bytes from 0x80 up valid for isalnum and for the table index.
std::string WebRequest::EscapeFormText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Malformed escapes are copied as they are: "a+b%2Fc" gives "a b/c", while "100%" and "%4" stay
// unchanged because two more characters must follow the sign.
std::string WebRequest::UnescapeFormText(std::string_view text) {
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // With the loop's own step this passes the whole escape, so "%2541" gives "%41" and is
            // not decoded twice.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::unique_ptr<WebRequest> WebRequest::PostForm(std::string url, const WebHeaders& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // The "=" is added even for an empty name and value, so the body is empty only before the
        // first field.
        if (!body.empty()) body += '&';
        body += EscapeFormText(name) + "=" + EscapeFormText(value);
    }
    return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

std::unique_ptr<WebRequest> WebRequest::GetToFile(std::string url, std::string path) {
    auto request = Get(std::move(url));
    request->SetDownloadFile(std::move(path));
    return request;
}

std::unique_ptr<WebRequest> WebRequest::PostFile(std::string url, std::string path, std::string contentType) {
    auto request = std::make_unique<WebRequest>(std::move(url), "POST");
    request->SetBodyFile(std::move(path), std::move(contentType));
    return request;
}

std::unique_ptr<WebRequest> WebRequest::PutFile(std::string url, std::string path, std::string contentType) {
    auto request = std::make_unique<WebRequest>(std::move(url), "PUT");
    request->SetBodyFile(std::move(path), std::move(contentType));
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) return;
    auto& headers = transfer_->requestHeaders;
    // Names match without case and the first spelling stays: setting "content-type" after
    // "Content-Type" changes just the value instead of adding a second header.
    auto it = std::find_if(headers.begin(), headers.end(),
                           [&](const auto& h) { return EqualsIgnoreAsciiCase(h.first, name); });
    if (it != headers.end()) {
        it->second = std::move(value);
    } else {
        headers.emplace_back(std::move(name), std::move(value));
    }
}

void WebRequest::SetBody(std::string body, std::string contentType) {
    if (sent_) return;
    transfer_->body = std::move(body);
    // An empty type leaves a Content-Type set earlier in place.
    if (!contentType.empty()) SetRequestHeader("Content-Type", std::move(contentType));
}

void WebRequest::SetBodyFile(std::string path, std::string contentType) {
    if (sent_) return;
    // A body held in memory would otherwise stay set beside the file.
    transfer_->body.reset();
    transfer_->bodyFile = std::move(path);
    if (!contentType.empty()) SetRequestHeader("Content-Type", std::move(contentType));
}

void WebRequest::SetDownloadFile(std::string path) {
    if (sent_) return;
    transfer_->filePath = std::move(path);
    transfer_->appendToFile = false;
}

void WebRequest::SetAppendFile(std::string path) {
    if (sent_) return;
    transfer_->filePath = std::move(path);
    transfer_->appendToFile = true;
}

void WebRequest::SetBodyHandler(std::function<bool(std::span<const std::uint8_t>)> handler) {
    if (!sent_) transfer_->bodyHandler = std::move(handler);
}

std::unique_ptr<WebRequest> WebRequest::GetAppendingToFile(std::string url, std::string path, std::uint64_t fromByte) {
    auto request = Get(std::move(url));
    request->SetAppendFile(std::move(path));
    // A fromByte of 1000 asks for "bytes=1000-", which skips the first 1000 bytes. It is not
    // compared with the file here, so the caller must pass the file's current length.
    request->SetRequestHeader("Range", "bytes=" + std::to_string(fromByte) + "-");
    return request;
}

void WebRequest::SetTimeout(int seconds) {
    // Not barred after Send: a new limit applies from the next frame check and still counts from
    // sentAt_. Negative values become 0, which turns the time-out off.
    timeoutSeconds_ = std::max(0, seconds);
}

void WebRequest::SetExtraCaFile(std::string path) {
    if (!sent_) transfer_->extraCaFile = std::move(path);
}

void WebRequest::SetFollowRedirects(bool follow) {
    if (!sent_) transfer_->followRedirects = follow;
}

void WebRequest::SetMaxBodyBytes(std::size_t bytes) {
    if (!sent_) transfer_->maxBodyBytes = bytes;
}

namespace {
RunSetting<std::uint64_t> g_defaultMaxFileBytes{WebRequest::kDefaultMaxFileBytes};
}  // namespace

void WebRequest::SetMaxFileBytes(std::uint64_t bytes) {
    if (!sent_) transfer_->maxFileBytes = bytes;
}

std::uint64_t WebRequest::DefaultMaxFileBytes() {
    return g_defaultMaxFileBytes.Get();
}

void WebRequest::SetDefaultMaxFileBytes(std::uint64_t bytes) {
    g_defaultMaxFileBytes.Set(bytes);
}

void WebRequest::SetCompleted(Completed callback) {
    // May also be set after Send, up to the moment of delivery; one set later is not called.
    completed_ = std::move(callback);
}

void WebRequest::SetStateChanged(StateChanged handler) {
    stateChanged_ = std::move(handler);
}

void WebRequest::SetProgressChanged(ProgressChanged handler) {
    if (!sent_) transfer_->progressHandler = std::move(handler);
}

void WebRequest::Send() {
    if (sent_) {
        Log::Warning("WebRequest: " + url_ + " was already sent");
        return;
    }
    // Set before the handler runs, so a Send from inside it is refused.
    sent_ = true;
    // The default is read at Send, so a change to it still reaches requests not yet sent.
    if (!transfer_->filePath.empty() && transfer_->maxFileBytes == 0) transfer_->maxFileBytes = DefaultMaxFileBytes();
    state_ = WebRequestState::InProgress;
    if (stateChanged_) stateChanged_(*this, WebRequestState::InProgress);
    WebRequestService* service = WebRequestService::ForCurrentEngine();
    // The handler has already seen InProgress, so it gets Error as a second change.
    if (!service) {
        Fail(WebRequestState::Error, "No running host to send the request");
        if (stateChanged_) stateChanged_(*this, state_);
        return;
    }
    // Taken before Start, as OnFrameStart measures the time-out from it.
    sentAt_ = Time::RealtimeSinceStartup();
    service->Start(*this, transfer_);
}

void WebRequest::Abort() {
    if (!sent_) {
        // An unsent request ends on the spot, without the service, and a later Send is refused.
        sent_ = true;
        Fail(WebRequestState::Aborted, "Request aborted");
        return;
    }
    if (transfer_->done.load()) return;
    // Only asks for a stop; the state stays InProgress until done is set.
    if (auto* service = WebRequestService::Current()) service->Cancel(*transfer_, WebCancel::Abort);
}

// Used where no worker has been given the transfer: it fills in the results itself, sets done last
// and publishes at once.
void WebRequest::Fail(WebRequestState state, std::string error) {
    transfer_->state = state;
    transfer_->error = std::move(error);
    transfer_->done = true;
    Publish();
}

// Const because the getters call it, hence the mutable members. The results are moved out, so
// published_ must stop a second pass, which would overwrite them with the emptied strings.
bool WebRequest::Publish() const {
    if (published_) return true;
    // The acquire load makes results written before done was set visible here; until then the
    // plain result fields belong to the worker and must not be read.
    if (!transfer_->done.load(std::memory_order_acquire)) return false;
    WebTransfer& t = *transfer_;
    state_ = t.state;
    responseCode_ = t.responseCode;
    statusMessage_ = std::move(t.statusMessage);
    error_ = std::move(t.error);
    systemErrorCode_ = t.systemErrorCode;
    body_ = std::move(t.responseBody);
    headers_ = std::move(t.responseHeaders);
    published_ = true;
    return true;
}

void WebRequest::OnFrameStart(double now) {
    if (!Publish()) {
        // With a 5 second limit and a send at 10.0, the first frame at 15.0 or later cancels. The
        // outcome is delivered in a later frame, once done is set, and the cancel is repeated
        // until then.
        if (timeoutSeconds_ > 0 && now - sentAt_ >= timeoutSeconds_) {
            if (auto* service = WebRequestService::Current()) service->Cancel(*transfer_, WebCancel::Timeout);
        }
        return;
    }
    if (notified_) return;
    notified_ = true;
    WebRequestService::Forget(this);
    if (stateChanged_) {
        // An exception from the state handler is logged and does not keep the completion callback
        // from running.
        try {
            stateChanged_(*this, state_);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    if (!completed_) return;
    // Moved out first: the callback may destroy this request, and with it the member.
    const Completed callback = std::move(completed_);
    try {
        callback(*this);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

bool WebRequest::IsDone() const {
    return Publish();
}

WebRequestState WebRequest::State() const {
    Publish();
    return state_;
}

bool WebRequest::IsSuccess() const {
    // State() must come first: it publishes, and responseCode_ is not filled in before that. A
    // finished 304 counts as success, a finished 404 does not.
    return State() == WebRequestState::Finished && responseCode_ < 400;
}

long WebRequest::ResponseCode() const {
    // The flag is tested before the live status is used, so a status whose headers are still
    // arriving is not reported; the answer until then is 0.
    if (Publish() || !sent_ || !transfer_->liveHeadersComplete.load()) return responseCode_;
    std::lock_guard lock(transfer_->liveMutex);
    return transfer_->liveStatus;
}

const std::string& WebRequest::StatusMessage() const {
    Publish();
    return statusMessage_;
}

const std::string& WebRequest::Error() const {
    Publish();
    return error_;
}

// Empty until done. The first look after that fills the same string, so a reference taken earlier
// changes its content.
const std::string& WebRequest::Text() const {
    Publish();
    return body_;
}

std::span<const std::uint8_t> WebRequest::Data() const {
    Publish();
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

const WebHeaders& WebRequest::ResponseHeaders() const {
    Publish();
    return headers_;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    const auto find = [&](const WebHeaders& headers) -> std::optional<std::string> {
        for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
            if (EqualsIgnoreAsciiCase(it->first, name)) return it->second;
        }
        return std::nullopt;
    };
    if (Publish() || !sent_) return find(headers_);
    // The value is returned as a copy, as the live list may change once the lock is released.
    std::lock_guard lock(transfer_->liveMutex);
    return find(transfer_->liveHeaders);
}

bool WebRequest::ResponseHeadersComplete() const {
    return Publish() || transfer_->liveHeadersComplete.load();
}

std::int32_t WebRequest::ErrorSystemCode() const {
    Publish();
    return systemErrorCode_;
}

float WebRequest::DownloadProgress() const {
    // 1 means ended, not succeeded: a failed or aborted request reports it too.
    if (IsDone()) return 1.0f;
    return Fraction(transfer_->downloaded.load(), transfer_->downloadTotal.load());
}

float WebRequest::UploadProgress() const {
    if (IsDone()) return 1.0f;
    return Fraction(transfer_->uploaded.load(), transfer_->uploadTotal.load());
}

std::uint64_t WebRequest::DownloadedBytes() const {
    // Publish leaves the counters in the transfer, so the count can be read during the transfer
    // and after it.
    return transfer_->downloaded.load();
}
std::uint64_t WebRequest::UploadedBytes() const {
    return transfer_->uploaded.load();
}

}  // namespace Host
