// Vyn::OAuth::Browser::StandaloneBrowser: the browser step of a desktop OAuth login: opens the
// authorization address in the system's browser, catches the provider's redirect on
// "http://localhost:<port>/" (loopback only, the first request only), answers the browser window
// with a page that sends the player back to the app, and completes with the redirect's full
// address. One login at a time; StartAsync on the main thread, the request is answered on the
// catcher's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "host/net/OAuthClient.h"
#include "host/routine/TaskCompletionSource.h"

namespace Vyn::OAuth::Browser {

class StandaloneBrowser : public Host::IOAuthBrowser {
public:
    // The most bytes a redirect request's line and headers may take; a longer one is refused
    // (431) and ends the step with an error.
    std::size_t maxRedirectBytes = 8 * 1024;

    // `redirectUrl` is not used: the listener's address is built from the port. Ends with the
    // redirect (Success), cancelled when `cancellation` fires first, or failed (the port could not
    // be bound, in which case no browser is opened; the browser could not be started; the
    // request was refused).
    Host::Task<Host::BrowserResult> StartAsync(std::string loginUrl, std::string redirectUrl, int port,
                                               std::string urlScheme, Host::CancellationToken cancellation) override;

    // The page the browser window is answered with; the scheme is inserted as given, twice.
    static std::string GenerateResponseHtml(const std::string& scheme);
    static std::string AddForwardSlashIfNecessary(std::string url);
    // The listener address of the last StartAsync ("http://localhost:53682/").
    const std::string& Prefix() const { return _prefix; }

private:
    std::shared_ptr<Host::TaskCompletionSource<Host::BrowserResult>> _taskCompletionSource;
    std::string _urlScheme;
    std::string _prefix;
};

}  // namespace Vyn::OAuth::Browser
