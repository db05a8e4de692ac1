// Host::Testing::Services::Faults: the faults a stand-in service plays on its requests, so that a
// client's slow, flaky or dying services can be played out: latency before every answer, and per
// request by a seeded draw a 5xx answer, a connection reset mid-body, a body cut short, a garbage
// body or a stall with no answer. FaultPlan reads them from a text (the --faults option). Any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"

namespace Host::Testing::Services {

// What one request met; None for an answer as the endpoint gave it.
enum class Fault { None, Error, Reset, Cut, Garbage, Stall };
HOST_ENUM_NAMES(Fault, None, Error, Reset, Cut, Garbage, Stall);

struct Faults {
    std::chrono::milliseconds latency{0};  // before every answer
    // Shares of the requests (0 to 1, together at most 1).
    double error = 0;    // answered 503
    double reset = 0;    // the endpoint's answer, its connection reset after half its body
    double cut = 0;      // the endpoint's answer, its connection closed after half its body
    double garbage = 0;  // answered 200 with bytes that are no JSON
    double stall = 0;    // no answer until the server's hold bound, then closed
    std::uint32_t seed = 1;

    bool Any() const { return latency.count() > 0 || error + reset + cut + garbage + stall > 0; }
    // The fault of a uniform draw in [0, 1).
    Fault For(double draw) const;
};

// PLAN is groups separated by ';', each "[SERVER:]KIND=VALUE[,KIND=VALUE...]": SERVER is a server
// of the set ("names", "gateway2", ...) or "all" (also when left out); KIND is latency (VALUE in
// milliseconds, "ms" optional), 5xx, reset, cut, garbage or stall (VALUE a percentage, "%"
// optional) or seed. A server's own group overrides the kinds it names over "all".
// Example: "all:latency=150,5xx=10%,reset=5%,cut=5%,garbage=5%,stall=2%;names:stall=0".
class FaultPlan {
public:
    static std::optional<FaultPlan> Parse(std::string_view text, std::string& error);

    // The faults of a server.
    Faults For(std::string_view server) const;
    // The servers the groups name ("all" left out).
    std::vector<std::string> Servers() const;
    bool Empty() const { return settings_.empty(); }

private:
    struct Setting {
        std::string server;  // "all" for every one
        std::string kind;
        double value = 0;
    };
    std::vector<Setting> settings_;
};

}  // namespace Host::Testing::Services
