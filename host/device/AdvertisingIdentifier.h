// Host::AdvertisingIdentifier: the platform's advertising-identifier request. A desktop has no
// such facility: Request answers false and never calls back. Tests switch the facility on and
// answer the waiting requests themselves (Deliver), or script an answer given at once. The
// running host starts without the facility. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Host {

class AdvertisingIdentifier {
public:
    // (advertising id, whether tracking is enabled, error text: empty when none).
    using Answer =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
    struct Reply {
        std::string advertisingId;
        bool trackingEnabled = true;
        std::string error{};
    };

    // False when the platform has no such facility (the answer is then never called); otherwise
    // the answer is kept until the platform replies, or called now when a reply is scripted.
    static bool Request(Answer answer);

    static void SetSupported(bool supported);
    // The reply every later request gets at once; none: requests wait for Deliver.
    static void SetImmediateReply(std::optional<Reply> reply);
    // Answers every waiting request with `reply`; how many were answered.
    static int Deliver(const Reply& reply);
    static int WaitingCount();
    // No facility, no scripted reply, nothing waiting (each host starts so).
    static void Reset();
};

}  // namespace Host
