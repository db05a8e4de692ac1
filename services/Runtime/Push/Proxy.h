// Vyn::Push::Proxy: the base of the push channel adapters and their registry by mode, one per
// mode per running host. Each operation of the base does nothing (and its device type is empty);
// an adapter's Init answers once, its events reach the handlers on the main thread. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/Runtime/Push/SDKPush.h"

namespace Vyn::Push {

class Proxy {
public:
    virtual ~Proxy() = default;
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    virtual void Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& config1,
                      const std::optional<std::string>& config2, bool debugMode) {
        (void)callBack, (void)config1, (void)config2, (void)debugMode;
    }
    virtual void AddTokenReceived(SDKPush::OnTokenReceived handler) { (void)handler; }
    virtual void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) { (void)handler; }
    virtual void AddMessageReceived(SDKPush::OnMessageReceived handler) { (void)handler; }
    virtual void RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) { (void)handler; }
    virtual std::string GetDeviceType() { return {}; }

    SDKPush::Mode mode() const { return mode_; }

    // Adds the adapter under its mode; false (with an error line) when the mode has one.
    static bool Register(std::shared_ptr<Proxy> adapter);
    // The adapter of the mode; null when none is registered.
    static Proxy* P(SDKPush::Mode mode);
    // Registers the system's four adapters (FCM, Baidu, the plug-in, Huawei) where missing: the
    // load hook the host runs before the first scene.
    static void LoadAdapters();

protected:
    explicit Proxy(SDKPush::Mode mode) : mode_(mode) {}

private:
    SDKPush::Mode mode_;
};

}  // namespace Vyn::Push
