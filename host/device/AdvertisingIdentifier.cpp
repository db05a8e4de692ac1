/*
 * Answers a request at once from a scripted reply, or queues it until Deliver. All state is one
 * unlocked global, which ties every call to one thread.
 */
#include "host/device/AdvertisingIdentifier.h"

#include <utility>
#include <vector>

namespace Host {

namespace {
struct State {
    bool supported = false;
    std::optional<AdvertisingIdentifier::Reply> immediate;
    std::vector<AdvertisingIdentifier::Answer> waiting;
};
State g_state;
}  // namespace

bool AdvertisingIdentifier::Request(Answer answer) {
    if (!g_state.supported) return false;
    if (g_state.immediate) {
        // Copied first, because the answer may itself replace the scripted reply or reset the
        // state.
        const Reply reply = *g_state.immediate;
        if (answer) answer(reply.advertisingId, reply.trackingEnabled, reply.error);
        return true;
    }
    // An empty answer is accepted but not queued, so WaitingCount leaves it out.
    if (answer) g_state.waiting.push_back(std::move(answer));
    return true;
}

void AdvertisingIdentifier::SetSupported(bool supported) {
    // Requests already waiting stay queued, and Deliver still answers them.
    g_state.supported = supported;
}

void AdvertisingIdentifier::SetImmediateReply(std::optional<Reply> reply) {
    g_state.immediate = std::move(reply);
}

int AdvertisingIdentifier::Deliver(const Reply& reply) {
    // An answer may ask again; those requests wait for the next reply.
    auto waiting = std::exchange(g_state.waiting, {});
    for (auto& answer : waiting) answer(reply.advertisingId, reply.trackingEnabled, reply.error);
    return static_cast<int>(waiting.size());
}

int AdvertisingIdentifier::WaitingCount() {
    return static_cast<int>(g_state.waiting.size());
}

void AdvertisingIdentifier::Reset() {
    g_state = State{};
}

}  // namespace Host
