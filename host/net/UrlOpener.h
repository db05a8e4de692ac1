// Host::UrlOpener: opens an http(s) address in the system's default web browser, by running
// "xdg-open" with the address as its one argument (no shell). Tests put it in recording mode, in
// which nothing is started: the address goes to the test's handler instead. Any thread.
#pragma once

#include <functional>
#include <string>

namespace Host {

class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;

    // False (with a warning) for an address that is not http:// or https:// or holds control
    // characters, and when the browser could not be started; true once it was started or recorded.
    static bool Open(const std::string& url);
    // Recording mode: every Open goes to `handler` (on the opening thread) and nothing is started.
    // None ends the mode.
    static void SetRecorder(Handler handler);
    static bool IsRecording();
    // Whether Open would accept the address.
    static bool IsOpenableUrl(const std::string& url);
};

}  // namespace Host
