#include "host/testing/services/Faults.h"

#include <algorithm>
#include <cmath>

#include "host/base/NumberParse.h"

namespace Host::Testing::Services {

namespace {

constexpr std::string_view kShareKinds[] = {"5xx", "reset", "cut", "garbage", "stall"};
// Bounds that keep a typing slip from stalling a run for hours.
constexpr double kMaxLatencyMs = 60'000;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = s.find(by, at);
        parts.push_back(Trim(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at)));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

bool IsShareKind(std::string_view kind) {
    return std::find(std::begin(kShareKinds), std::end(kShareKinds), kind) != std::end(kShareKinds);
}

}  // namespace

Fault Faults::For(double draw) const {
    const std::pair<double, Fault> shares[] = {{error, Fault::Error},
                                               {reset, Fault::Reset},
                                               {cut, Fault::Cut},
                                               {garbage, Fault::Garbage},
                                               {stall, Fault::Stall}};
    double sum = 0;
    for (const auto& [share, fault] : shares) {
        sum += share;
        if (draw < sum) return fault;
    }
    return Fault::None;
}

std::optional<FaultPlan> FaultPlan::Parse(std::string_view text, std::string& error) {
    FaultPlan plan;
    for (std::string_view group : Split(text, ';')) {
        if (group.empty()) continue;
        std::string server = "all";
        if (const std::size_t colon = group.find(':'); colon != std::string_view::npos) {
            server = std::string(Trim(group.substr(0, colon)));
            group = group.substr(colon + 1);
            if (server.empty()) {
                error = "a fault group names no server before ':'";
                return std::nullopt;
            }
        }
        for (std::string_view item : Split(group, ',')) {
            const std::size_t equals = item.find('=');
            if (equals == std::string_view::npos) {
                error = "fault \"" + std::string(item) + "\" is not KIND=VALUE";
                return std::nullopt;
            }
            const std::string kind(Trim(item.substr(0, equals)));
            std::string_view value = Trim(item.substr(equals + 1));
            double number = 0;
            if (kind == "latency") {
                if (value.ends_with("ms")) value.remove_suffix(2);
                if (!TryParse(value, number) || number < 0 || number > kMaxLatencyMs) {
                    error = "latency \"" + std::string(item) + "\" is not 0 to 60000 ms";
                    return std::nullopt;
                }
            } else if (IsShareKind(kind)) {
                if (value.ends_with('%')) value.remove_suffix(1);
                if (!TryParse(value, number) || number < 0 || number > 100) {
                    error = "fault share \"" + std::string(item) + "\" is not 0 to 100 %";
                    return std::nullopt;
                }
                number /= 100;
            } else if (kind == "seed") {
                std::uint32_t seed = 0;
                if (!TryParse(value, seed)) {
                    error = "seed \"" + std::string(item) + "\" is not a whole number";
                    return std::nullopt;
                }
                number = seed;
            } else {
                error = "unknown fault kind \"" + kind + "\" (latency, 5xx, reset, cut, garbage, stall, seed)";
                return std::nullopt;
            }
            plan.settings_.push_back({server, kind, number});
        }
    }
    std::vector<std::string> servers = plan.Servers();
    servers.push_back("all");
    for (const std::string& server : servers) {
        const Faults f = plan.For(server);
        if (f.error + f.reset + f.cut + f.garbage + f.stall > 1 + 1e-9) {
            error = "the fault shares of " + server + " add up to more than 100 %";
            return std::nullopt;
        }
    }
    return plan;
}

Faults FaultPlan::For(std::string_view server) const {
    Faults faults;
    // "all" first, then the server's own, each in the order written.
    for (const bool own : {false, true})
        for (const Setting& s : settings_) {
            if (s.server != (own ? server : "all")) continue;
            if (s.kind == "latency") faults.latency = std::chrono::milliseconds(std::lround(s.value));
            if (s.kind == "5xx") faults.error = s.value;
            if (s.kind == "reset") faults.reset = s.value;
            if (s.kind == "cut") faults.cut = s.value;
            if (s.kind == "garbage") faults.garbage = s.value;
            if (s.kind == "stall") faults.stall = s.value;
            if (s.kind == "seed") faults.seed = static_cast<std::uint32_t>(s.value);
        }
    return faults;
}

std::vector<std::string> FaultPlan::Servers() const {
    std::vector<std::string> servers;
    for (const Setting& s : settings_)
        if (s.server != "all" && std::find(servers.begin(), servers.end(), s.server) == servers.end())
            servers.push_back(s.server);
    return servers;
}

}  // namespace Host::Testing::Services
