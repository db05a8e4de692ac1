// Vyn::PurchaseAnswerFlag: whether a store purchase answer arrived since the app last went to the
// background, as the Android store channels keep it: set by every purchase answer (Android thread),
// cleared when the app goes to the background; a return to the foreground asks the store for
// outstanding purchases only when none arrived in between. Also the channel's subscription to the
// two app events. Set from any thread; the rest on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace Vyn {

class PurchaseAnswerFlag {
public:
    void Set() { set_ = true; }
    bool IsSet() const { return set_; }

    // Clears the flag (logged).
    void OnBackground();
    // Runs `query` when no purchase answer arrived since the background; otherwise logs the skip.
    void OnForeground(const std::function<void()>& query) const;

    // Calls `onForeground` and `onBackground` at the app's events, under the listener key `owner`,
    // until Unsubscribe with the same key.
    static void Subscribe(const void* owner, std::function<void()> onForeground, std::function<void()> onBackground);
    static void Unsubscribe(const void* owner);
    // Makes and registers the channel of `provider` once per running host, its OnForegroundChanged
    // and OnBackgroundChanged called at the app's events while it lives (its destructor
    // unsubscribes).
    template <typename Channel>
    static void RegisterChannel(const char* provider);

private:
    std::atomic<bool> set_{false};
};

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
