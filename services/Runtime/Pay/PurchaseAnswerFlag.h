// Vyn::PurchaseAnswerFlag: whether a store purchase answer arrived since the app last went to the
// background, as the Android store channels keep it: set by every purchase answer (Android thread),
// cleared when the app goes to the background; a return to the foreground asks the store for
// outstanding purchases only when none arrived in between. Also the channel's subscription to the
// two app events. Set from any thread; the rest on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "host/base/Lifetime.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Core/V3SDKManager.h"

namespace Vyn {

class PurchaseAnswerFlag {
public:
    void Set() { set_ = true; }
    bool IsSet() const { return set_; }

    // Clears the flag (logged).
    void OnBackground();
    // Runs `query` when no purchase answer arrived since the background; otherwise logs the skip.
    void OnForeground(const std::function<void()>& query) const;

    // Calls `onForeground` and `onBackground` at the app's events for `owner`, which the hub
    // watches: once it has gone the calls stop and the hub drops them.
    template <Host::Watchable Owner>
    static void Subscribe(const Owner* owner, std::function<void()> onForeground, std::function<void()> onBackground);
    // Makes and registers the channel of `provider` once per running host, its OnForegroundChanged
    // and OnBackgroundChanged called at the app's events while it lives.
    template <typename Channel>
    static void RegisterChannel(const char* provider);

private:
    std::atomic<bool> set_{false};
};

template <Host::Watchable Owner>
void PurchaseAnswerFlag::Subscribe(const Owner* owner, std::function<void()> onForeground,
                                   std::function<void()> onBackground) {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub) return;
    using Event = V3SDKManager::V3EventType;
    hub->RegisterEvent(
        Event::OnApplicationEnterBackground,
        [onBackground = std::move(onBackground)](const V3SDKManager::EventArgs&) {
            if (onBackground) onBackground();
        },
        owner);
    hub->RegisterEvent(
        Event::OnApplicationEnterForeground,
        [onForeground = std::move(onForeground)](const V3SDKManager::EventArgs&) {
            if (onForeground) onForeground();
        },
        owner);
}

template <typename Channel>
void PurchaseAnswerFlag::RegisterChannel(const char* provider) {
    if (SDKPayV3Proxy::P(provider)) return;
    auto channel = std::make_shared<Channel>(provider);
    if (!SDKPayV3Proxy::Register(channel)) return;
    std::weak_ptr<Channel> weak = channel;
    Subscribe(
        channel.get(),
        [weak] {
            if (auto self = weak.lock()) self->OnForegroundChanged();
        },
        [weak] {
            if (auto self = weak.lock()) self->OnBackgroundChanged();
        });
}

}  // namespace Vyn
