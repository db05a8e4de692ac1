#include "host/net/WebRequestService.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "host/base/AsciiText.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"

namespace Host {

namespace {

EngineLocal<WebRequestService> g_service;

// Response headers beyond this many bytes fail the request.
constexpr std::size_t kMaxHeaderBytes = 256u << 10;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLetterAscii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAlnumAscii(char c) {
    return IsLetterAscii(c) || (c >= '0' && c <= '9');
}

// Where the URL's path begins: after "scheme://authority", or 0 without a scheme and authority.
std::size_t PathStart(std::string_view url) {
    const auto inScheme = [](char c) { return IsAlnumAscii(c) || c == '+' || c == '-' || c == '.'; };
    if (url.empty() || !IsLetterAscii(url[0])) return 0;
    std::size_t i = 1;
    while (i < url.size() && inScheme(url[i])) ++i;
    if (url.substr(i, 3) != "://") return 0;
    return std::min(url.find_first_of("/?#", i + 3), url.size());
}

// Callers append values to queries as they are ("?name=Li Lei"): after the authority, every byte
// a URL cannot hold as it stands (controls, space, non-ASCII, and the few printable characters
// that are neither delimiters nor unreserved) goes out percent-encoded, a stray "%" too. Valid
// escapes and the delimiters stay; the scheme and the authority are left for the parser to judge.
std::string EscapeUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kDelimitersAndUnreserved = "-._~:/?#[]@!$&'()*+,;=";
    const std::size_t from = PathStart(url);
    std::string out(url.substr(0, from));
    bool inFragment = false;
    for (std::size_t i = from; i < url.size(); ++i) {
        const char c = url[i];
        bool keep = IsAlnumAscii(c) || (c != '%' && kDelimitersAndUnreserved.find(c) != std::string_view::npos);
        if (c == '%') keep = i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]);
        if (c == '#') {
            keep = !inFragment;  // the fragment's own "#" is not a delimiter
            inFragment = true;
        }
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        }
    }
    return out;
}

// Parses the escaped URL into `handle`; false with the reason when it is still not a URL. A
// scheme is required (none is guessed) and so is a host: "http:///path" is refused rather than
// read as a host named "path".
bool StartsWithFileScheme(std::string_view url) {
    return url.size() >= 5 && EqualsIgnoreAsciiCase(url.substr(0, 5), "file:");
}

bool StartsWithHttpsScheme(std::string_view url) {
    return url.size() >= 6 && EqualsIgnoreAsciiCase(url.substr(0, 6), "https:");
}

// A local file: an absolute path, or a "file:" URL.
bool IsLocalFile(std::string_view url) {
    return (!url.empty() && url[0] == '/') || StartsWithFileScheme(url);
}

// An absolute path as the "file:" URL that reads it.
std::string LocalFileUrl(std::string_view url) {
    return url.empty() || url[0] != '/' ? std::string(url) : "file://" + std::string(url);
}

bool ParseUrl(const std::string& url, CURLU* handle, std::string& error) {
    const std::size_t path = PathStart(url);
    const bool file = StartsWithFileScheme(url);
    const CURLUcode code = !file && path > 0 && url.compare(path - 3, 3, "://") == 0
                               ? CURLUE_NO_HOST
                               : curl_url_set(handle, CURLUPART_URL, url.c_str(), 0);
    if (code == CURLUE_OK) return true;
    error = std::string(curl_easy_strerror(CURLE_URL_MALFORMAT)) + ": " + curl_url_strerror(code);
    return false;
}

}  // namespace

// What the worker keeps of a running transfer.
struct WebRequestService::Active {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    CURLU* url = nullptr;
    std::FILE* file = nullptr;
    std::FILE* bodyFile = nullptr;  // the request body read as it is sent
    WebProgress lastProgress;
    std::string partPath;
    std::size_t headerBytes = 0;
    std::uint64_t appendStart = 0;  // the appended file's length when the transfer began
    bool bodyStarted = false;
    bool dropBody = false;  // an error status's body: read, never written
    bool bodyTooLarge = false;
    bool fileTooLarge = false;      // the file would have passed maxFileBytes
    std::uint64_t fileBase = 0;     // the file's length before this body's first byte
    std::uint64_t fileWritten = 0;  // this body's bytes in the file
    bool writeFailed = false;
    bool handlerRefused = false;
    int writeErrno = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Active() {
        if (file) std::fclose(file);
        if (bodyFile) std::fclose(bodyFile);
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        if (url) curl_url_cleanup(url);
    }

    static std::int32_t SystemCode(int error) {
        if (error == ENOSPC) return WebRequest::kErrorDiskFull;
#ifdef EDQUOT
        if (error == EDQUOT) return WebRequest::kErrorHandleDiskFull;
#endif
        return WebRequest::kErrorFileWrite;
    }

    // The first chunk of the final response's body: decides where its bytes go.
    void StartBody() {
        bodyStarted = true;
        WebTransfer& t = *transfer;
        long status = 0;
        {
            std::lock_guard lock(t.liveMutex);
            status = t.liveStatus;
        }
        const bool success = status < 300;
        if (t.appendToFile || t.bodyHandler) dropBody = !success;
        fileBase = t.appendToFile ? appendStart : 0;
        // A whole file answered to a ranged request: the bytes held are replaced, not extended.
        if (t.appendToFile && success && status != 206 && appendStart > 0 && file) {
            fileBase = 0;
            if (std::fflush(file) != 0 || ::ftruncate(::fileno(file), 0) != 0) {
                writeFailed = true;
                writeErrno = errno;
            }
        }
        // A length announced past the cap fails before a byte of it is written.
        if (file && !dropBody && t.maxFileBytes > 0) {
            std::lock_guard lock(t.liveMutex);
            for (const auto& [name, value] : t.liveHeaders) {
                if (!EqualsIgnoreAsciiCase(name, "Content-Length")) continue;
                char* end = nullptr;
                errno = 0;
                const unsigned long long length = std::strtoull(value.c_str(), &end, 10);
                if (end != value.c_str() && errno == 0 && length > t.maxFileBytes - std::min(fileBase, t.maxFileBytes))
                    fileTooLarge = true;
            }
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& a = *static_cast<Active*>(self);
        const size_t bytes = size * count;
        if (!a.bodyStarted) a.StartBody();
        if (a.writeFailed || a.fileTooLarge) return 0;
        if (a.dropBody) return bytes;
        if (a.transfer->bodyHandler) {
            if (!a.transfer->bodyHandler({reinterpret_cast<const std::uint8_t*>(data), bytes})) {
                a.handlerRefused = true;
                return 0;
            }
            return bytes;
        }
        if (a.file) {
            const std::uint64_t cap = a.transfer->maxFileBytes;
            if (cap > 0 && a.fileBase + a.fileWritten + bytes > cap) {
                a.fileTooLarge = true;
                return 0;
            }
            a.fileWritten += bytes;
            if (std::fwrite(data, 1, bytes, a.file) != bytes) {
                a.writeFailed = true;
                a.writeErrno = errno;
                return 0;
            }
            return bytes;
        }
        std::string& body = a.transfer->responseBody;
        if (body.size() + bytes > a.transfer->maxBodyBytes) {
            a.bodyTooLarge = true;
            return 0;
        }
        body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& a = *static_cast<Active*>(self);
        const size_t bytes = size * count;
        a.headerBytes += bytes;
        if (a.headerBytes > kMaxHeaderBytes) return 0;
        WebTransfer& t = *a.transfer;
        const std::string line(TrimAscii(std::string_view(data, bytes)));
        std::lock_guard lock(t.liveMutex);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirect or an interim 100): only the last one counts.
            t.responseHeaders.clear();
            t.liveHeaders.clear();
            t.liveHeadersComplete = false;
            const auto space = line.find(' ');
            t.liveStatus = space == std::string::npos ? 0 : std::atol(line.c_str() + space + 1);
            t.statusLine = line;
            const auto codeEnd = line.find(' ', line.find(' ') + 1);
            t.statusMessage = codeEnd == std::string::npos ? "" : TrimAscii(std::string_view(line).substr(codeEnd + 1));
        } else if (const auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
            t.responseHeaders.emplace_back(line.substr(0, colon),
                                           std::string(TrimAscii(std::string_view(line).substr(colon + 1))));
            t.liveHeaders.push_back(t.responseHeaders.back());
        } else if (line.empty() && t.liveStatus >= 200) {
            // The end of a header block: the final one unless a redirect is followed from it.
            const bool followed = t.liveStatus >= 300 && t.liveStatus < 400 &&
                                  std::any_of(t.liveHeaders.begin(), t.liveHeaders.end(), [](const auto& h) {
                                      return EqualsIgnoreAsciiCase(h.first, "Location");
                                  });
            if (!followed) t.liveHeadersComplete = true;
        }
        return bytes;
    }

    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
        WebTransfer& t = *static_cast<Active*>(self)->transfer;
        t.downloadTotal = static_cast<std::uint64_t>(std::max<curl_off_t>(dlTotal, 0));
        t.downloaded = static_cast<std::uint64_t>(std::max<curl_off_t>(dlNow, 0));
        t.uploadTotal = static_cast<std::uint64_t>(std::max<curl_off_t>(ulTotal, 0));
        t.uploaded = static_cast<std::uint64_t>(std::max<curl_off_t>(ulNow, 0));
        auto& a = *static_cast<Active*>(self);
        const WebProgress now{t.downloaded.load(), t.downloadTotal.load(), t.uploaded.load(), t.uploadTotal.load()};
        if (t.progressHandler && now != a.lastProgress) {
            a.lastProgress = now;
            try {
                t.progressHandler(now);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
        return t.cancel.load() == WebCancel::None ? 0 : 1;
    }

    static size_t OnReadBody(char* buffer, size_t size, size_t count, void* self) {
        auto& a = *static_cast<Active*>(self);
        const size_t read = std::fread(buffer, 1, size * count, a.bodyFile);
        if (read == 0 && std::ferror(a.bodyFile)) return CURL_READFUNC_ABORT;
        return read;
    }

    // Adds the transfer's extra authorities to the trust store curl has already filled.
    static CURLcode OnSslContext(CURL*, void* sslContext, void* self) {
        const std::string& path = static_cast<Active*>(self)->transfer->extraCaFile;
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        return store && X509_STORE_load_file(store, path.c_str()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
    }

    // Prepares the easy handle; false (with `error`) when the transfer cannot start.
    bool Open(std::string& error) {
        WebTransfer& t = *transfer;
        easy = curl_easy_init();
        url = curl_url();
        if (!easy || !url) {
            error = "Cannot start a transfer";
            return false;
        }
        const bool localFile = IsLocalFile(t.url);
        if (!ParseUrl(EscapeUrl(LocalFileUrl(t.url)), url, error)) return false;
        if (!t.filePath.empty() && t.appendToFile) {
            file = std::fopen(t.filePath.c_str(), "ab");
            if (!file) {
                t.systemErrorCode = SystemCode(errno);
                error = "Cannot write " + t.filePath + ": " + std::strerror(errno);
                return false;
            }
            // Unbuffered: what the transfer reports received is in the file, for a resume to count.
            std::setvbuf(file, nullptr, _IONBF, 0);
            const long end = std::ftell(file);
            appendStart = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        } else if (!t.filePath.empty()) {
            partPath = t.filePath + ".part";
            file = std::fopen(partPath.c_str(), "wb");
            if (!file) {
                error = "Cannot write " + partPath + ": " + std::strerror(errno);
                return false;
            }
        }
        curl_easy_setopt(easy, CURLOPT_CURLU, url);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A local file is read only when the caller named one; nothing redirects to one.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, localFile ? "file" : "http,https");
        // What went out encrypted is never followed to a plain address.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithHttpsScheme(t.url) ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(WebRequest::kConnectTimeoutSeconds));
        // Certificates are always checked; there is deliberately no way to turn this off.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Active::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Active::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Active::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        if (!t.extraCaFile.empty() &&
            (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Active::OnSslContext) != CURLE_OK ||
             curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this) != CURLE_OK)) {
            error = "Cannot trust " + t.extraCaFile + ": this build's TLS library takes no extra authorities";
            return false;
        }

        if (t.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        } else if (t.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (t.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
        }
        // A GET goes out as a GET: a body set on it is not sent (curl would turn it into a POST).
        if (t.body && t.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body->data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body->size()));
            // Sent at once rather than after a wait for "100 Continue".
            headers = curl_slist_append(headers, "Expect:");
        }
        if (!t.bodyFile.empty() && t.method != "GET" && !OpenBodyFile(error)) return false;
        for (const auto& [name, value] : t.requestHeaders) {
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            headers = curl_slist_append(headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return true;
    }

    // Streams the body from its file, announced with its length.
    bool OpenBodyFile(std::string& error) {
        WebTransfer& t = *transfer;
        bodyFile = std::fopen(t.bodyFile.c_str(), "rb");
        std::error_code ec;
        const auto size = bodyFile ? std::filesystem::file_size(t.bodyFile, ec) : 0;
        if (!bodyFile || ec) {
            error = "Cannot read " + t.bodyFile + ": " + (bodyFile ? ec.message() : std::strerror(errno));
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Active::OnReadBody);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        if (t.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
            // No content type unless the caller set one.
            const bool typed = std::any_of(t.requestHeaders.begin(), t.requestHeaders.end(), [](const auto& h) {
                return EqualsIgnoreAsciiCase(h.first, "Content-Type");
            });
            if (!typed) headers = curl_slist_append(headers, "Content-Type:");
        } else {
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        }
        headers = curl_slist_append(headers, "Expect:");
        return true;
    }

    // Sets the result once the transfer ended with `code`; the file moves into place or goes.
    void Close(CURLcode code) {
        WebTransfer& t = *transfer;
        const WebCancel cancel = t.cancel.load();
        if (cancel == WebCancel::Abort) {
            t.state = WebRequestState::Aborted;
            t.error = "Request aborted";
        } else if (cancel == WebCancel::Timeout) {
            t.state = WebRequestState::ProcessingTimedOut;
            t.error = "Request timeout";
        } else if (bodyTooLarge) {
            t.state = WebRequestState::Error;
            t.error = "Response body larger than " + std::to_string(t.maxBodyBytes) + " bytes";
        } else if (fileTooLarge) {
            t.state = WebRequestState::Error;
            t.error = "The download is larger than its cap of " + std::to_string(t.maxFileBytes) + " bytes";
        } else if (writeFailed) {
            t.state = WebRequestState::Error;
            t.error = partPath.empty() ? "Cannot write " + t.filePath + ": " + std::strerror(writeErrno)
                                       : "Cannot write " + partPath;
            t.systemErrorCode = SystemCode(writeErrno);
        } else if (handlerRefused) {
            t.state = WebRequestState::Error;
            t.error = "The download handler refused the data";
        } else if (code != CURLE_OK) {
            t.state = code == CURLE_OPERATION_TIMEDOUT ? WebRequestState::ConnectionTimedOut : WebRequestState::Error;
            t.error =
                errorBuffer[0] ? std::string(curl_easy_strerror(code)) + ": " + errorBuffer : curl_easy_strerror(code);
        } else {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t.responseCode = status;
            t.state = WebRequestState::Finished;
            if (status >= 400) t.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        }
        if (t.state != WebRequestState::Finished) t.responseBody.clear();
        if (file && t.appendToFile) {
            // The partial file stays whatever happened; what reached it must reach the disk.
            errno = 0;
            const bool flushed = std::fflush(file) == 0;
            const int flushErrno = errno;
            const bool closed = std::fclose(file) == 0;
            file = nullptr;
            if (fileTooLarge) {
                // Nothing of a download that passed its cap is kept, the bytes held before included.
                std::error_code ec;
                std::filesystem::remove(t.filePath, ec);
            } else if ((!flushed || !closed) && !writeFailed) {
                const int error = flushed ? errno : flushErrno;
                t.state = WebRequestState::Error;
                t.error = "Cannot write " + t.filePath + ": " + std::strerror(error);
                t.systemErrorCode = SystemCode(error);
            }
        } else if (file) {
            // A download that is kept reaches the disk before it takes the target's name.
            const bool keep = t.state == WebRequestState::Finished && t.error.empty();
            bool flushed = !keep || (std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0);
            flushed = std::fclose(file) == 0 && flushed;
            file = nullptr;
            std::error_code ec;
            if (keep && flushed) {
                std::filesystem::rename(partPath, t.filePath, ec);
                if (ec) {
                    t.state = WebRequestState::Error;
                    t.error = "Cannot move " + partPath + " to " + t.filePath + ": " + ec.message();
                }
            } else if (keep) {
                t.state = WebRequestState::Error;
                t.error = "Cannot write " + partPath;
            }
            std::filesystem::remove(partPath, ec);
        }
        t.done.store(true, std::memory_order_release);
    }
};

WebRequestService* WebRequestService::ForCurrentEngine() {
    return g_service.Get();
}

WebRequestService* WebRequestService::Current() {
    return g_service.Peek();
}

void WebRequestService::Forget(const WebRequest* request) {
    if (auto* service = g_service.Peek()) std::erase(service->requests_, request);
}

WebRequestService::WebRequestService(EngineContext& engine) : engine_(engine) {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) Log::Error(std::string("Web requests unavailable: ") + curl_easy_strerror(init));
    multi_ = curl_multi_init();
    hook_ = engine_.loop().AddHook(LoopPhase::FrameStart, HookOrder::Input + 1, [this] { OnFrameStart(); });
    worker_.Start([this](std::stop_token stop) { Run(stop); });
}

WebRequestService::~WebRequestService() {
    Stop();
    engine_.loop().RemoveHook(hook_);
}

void WebRequestService::Start(WebRequest& request, std::shared_ptr<WebTransfer> transfer) {
    if (std::find(requests_.begin(), requests_.end(), &request) == requests_.end()) requests_.push_back(&request);
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            pending_.push_back(std::move(transfer));
            transfer = nullptr;
        }
    }
    if (transfer) {
        transfer->state = WebRequestState::Aborted;
        transfer->error = "The host is shutting down";
        transfer->done = true;
        return;
    }
    Wake();
}

void WebRequestService::Cancel(WebTransfer& transfer, WebCancel reason) {
    WebCancel none = WebCancel::None;
    if (transfer.cancel.compare_exchange_strong(none, reason)) Wake();
}

void WebRequestService::Wake() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebRequestService::Stop() {
    if (stopped_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    worker_.RequestStop();
    Wake();
    worker_.Join();
    stopped_ = true;
    requests_.clear();
    // Closes the connections the transfers kept open.
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

void WebRequestService::Run(std::stop_token stop) {
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<CURL*, std::unique_ptr<Active>> active;
    const auto close = [&](CURL* easy, CURLcode code) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        curl_multi_remove_handle(multi, easy);
        it->second->Close(code);
        active.erase(it);
    };
    while (multi) {
        std::vector<std::shared_ptr<WebTransfer>> incoming;
        {
            std::lock_guard lock(mutex_);
            incoming.swap(pending_);
        }
        for (auto& transfer : incoming) {
            auto a = std::make_unique<Active>();
            a->transfer = std::move(transfer);
            std::string error;
            if (!a->Open(error) || curl_multi_add_handle(multi, a->easy) != CURLM_OK) {
                a->transfer->state = WebRequestState::Error;
                a->transfer->error = error.empty() ? "Cannot start a transfer" : error;
                if (a->file) {
                    std::fclose(a->file);
                    a->file = nullptr;
                    std::error_code ec;
                    std::filesystem::remove(a->partPath, ec);
                }
                a->transfer->done = true;
                continue;
            }
            CURL* easy = a->easy;
            active.emplace(easy, std::move(a));
        }
        if (stop.stop_requested()) break;

        std::vector<CURL*> cancelled;
        for (auto& [easy, a] : active) {
            if (a->transfer->cancel.load() != WebCancel::None) cancelled.push_back(easy);
        }
        for (CURL* easy : cancelled) close(easy, CURLE_ABORTED_BY_CALLBACK);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) close(msg->easy_handle, msg->data.result);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: whatever still runs ends as aborted, and its partial file goes.
    for (auto& [easy, a] : active) a->transfer->cancel = WebCancel::Abort;
    while (!active.empty()) close(active.begin()->first, CURLE_ABORTED_BY_CALLBACK);
    std::lock_guard lock(mutex_);
    for (auto& transfer : pending_) {
        transfer->state = WebRequestState::Aborted;
        transfer->error = "The host is shutting down";
        transfer->done = true;
    }
    pending_.clear();
}

void WebRequestService::OnFrameStart() {
    const double now = Time::RealtimeSinceStartup();
    // A callback may destroy requests (its own or others): walk a copy and skip the forgotten.
    const std::vector<WebRequest*> snapshot = requests_;
    for (WebRequest* request : snapshot) {
        if (std::find(requests_.begin(), requests_.end(), request) == requests_.end()) continue;
        request->OnFrameStart(now);
    }
}

}  // namespace Host
