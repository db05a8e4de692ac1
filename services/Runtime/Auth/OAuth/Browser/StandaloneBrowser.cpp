#include "services/Runtime/Auth/OAuth/Browser/StandaloneBrowser.h"

#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/net/LoopbackCatcher.h"
#include "host/net/UrlOpener.h"

namespace Vyn::OAuth::Browser {

using Host::BrowserResult;
using Host::BrowserStatus;
using Host::LoopbackCatcher;

std::string StandaloneBrowser::AddForwardSlashIfNecessary(std::string url) {
    if (!url.ends_with("/")) url += "/";
    return url;
}

std::string StandaloneBrowser::GenerateResponseHtml(const std::string& scheme) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0;url=" +
           scheme +
           "\">\n<script>\n"
           "function openAppAndClose() {\n"
           "  setTimeout(function () {\n"
           "    if (typeof window.close === 'function') { window.close(); }\n"
           "    else { alert('This window can only be closed manually.'); }\n"
           "  }, 1000);\n"
           "}\n"
           "function closeTab() {\n"
           "  setTimeout(function () {\n"
           "    if (typeof window.close === 'function') { window.close(); }\n"
           "    else { alert('Please close this tab manually.'); }\n"
           "  }, 500);\n"
           "}\n"
           "window.onload = openAppAndClose;\n"
           "</script>\n</head>\n<body>\n<b>Login successful.</b>\n"
           "<p>Redirecting to the app automatically. If not redirected, click <a href=\"" +
           scheme +
           "\" onclick=\"closeTab()\">here</a>.</p>\n"
           "<p>This window can be closed manually.</p>\n</body>\n</html>\n";
}

Host::Task<BrowserResult> StandaloneBrowser::StartAsync(std::string loginUrl, std::string /*redirectUrl*/, int port,
                                                        std::string urlScheme, Host::CancellationToken cancellation) {
    auto pending = std::make_shared<Host::TaskCompletionSource<BrowserResult>>();
    _taskCompletionSource = pending;
    _urlScheme = urlScheme;
    cancellation.Register([pending] { pending->TrySetCanceled(); });
    _prefix = AddForwardSlashIfNecessary(Host::Format("http://localhost:{0}/", port));
    const std::size_t cap = maxRedirectBytes;
    // Binding fails with the port in use: the task fails and no browser opens.
    auto catcher = std::make_unique<LoopbackCatcher>(
        port,
        [pending, scheme = std::move(urlScheme), cap](const LoopbackCatcher::Request& request) {
            if (request.refused) {
                pending->TrySetException(std::make_exception_ptr(Host::OAuthError(
                    Host::Format("the redirect request was refused: over {0} bytes or unreadable", cap))));
                return LoopbackCatcher::Response{};
            }
            LoopbackCatcher::Response page{200, "text/html", GenerateResponseHtml(scheme)};
            pending->TrySetResult(BrowserResult{BrowserStatus::Success, request.url, ""});
            return page;
        },
        cap);
    if (!Host::UrlOpener::Open(loginUrl))
        pending->TrySetException(std::make_exception_ptr(Host::OAuthError("the browser could not be opened")));
    Host::Task<BrowserResult> waiting = pending->Task();
    try {
        BrowserResult result = co_await waiting;
        catcher->Stop();
        co_return result;
    } catch (...) {
        catcher->Stop();
        throw;
    }
}

}  // namespace Vyn::OAuth::Browser
