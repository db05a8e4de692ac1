// Host::WebRequestService: one worker thread drives every transfer (one curl multi handle); a
// frame-start hook publishes results, runs time-outs and calls callbacks. Made on a host's first
// request, stopped and joined at its shutdown. Main thread, except where noted.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "host/base/Threads.h"
#include "host/loop/PlayerLoop.h"
#include "host/net/WebTransfer.h"

namespace Host {

class EngineContext;

class WebRequestService {
public:
    // The service of the running host (made on first use); null without one or after its shutdown.
    static WebRequestService* ForCurrentEngine();
    // The running service, or null; never makes one.
    static WebRequestService* Current();
    // Removes a request from the running service's frame-start list.
    static void Forget(const WebRequest* request);

    explicit WebRequestService(EngineContext& engine);
    ~WebRequestService();
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    // Hands a transfer to the worker; `request` gets its frame-start calls until it is forgotten.
    void Start(WebRequest& request, std::shared_ptr<WebTransfer> transfer);
    // Asks the worker to stop a transfer (any thread).
    void Cancel(WebTransfer& transfer, WebCancel reason);
    // Aborts every transfer and joins the worker.
    void Stop();

private:
    struct Active;
    void Run(std::stop_token stop);
    void OnFrameStart();
    void Wake();

    EngineContext& engine_;
    PlayerLoop::HookId hook_ = 0;
    void* multi_ = nullptr;  // CURLM*, used by the worker only (and to wake it)
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> pending_;
    bool stopping_ = false;
    bool stopped_ = false;
    std::vector<WebRequest*> requests_;  // borrowed; each request forgets itself when destroyed
    Thread worker_{"WebRequests"};
};

}  // namespace Host
