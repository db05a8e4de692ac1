// Host::AnimationEvent: a call at a time of a clip to a method, by name, of the components of the
// animated object, with an optional int, float or text argument. Stored in controller and clip
// files. Main thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Host {

class GameObject;

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

// Calls `method` on every component of `go` whose registered type has it, with the argument of
// the method's parameter type (int, float or text; none for a method without a parameter).
// Returns the number of components called.
int CallOnComponents(GameObject& go, const std::string& method, int intArg = 0, float floatArg = 0.0f,
                     const std::string& stringArg = {});
inline int CallOnComponents(GameObject& go, const AnimationEvent& e) {
    return CallOnComponents(go, e.functionName, e.intParameter, e.floatParameter, e.stringParameter);
}

// Delivers the events of one animated object; an event no component receives is warned about
// once (per clip and event), not on every pass of the clip.
class AnimationEventSender {
public:
    // `clip` names the clip or state in the warning; `scope` tells apart clips of one name (layers).
    void Send(GameObject& go, const AnimationEvent& e, const std::string& clip, std::size_t index, int scope = 0);

private:
    std::set<std::tuple<int, std::string, std::size_t>> warned_;
};

// Calls `fn(index)` for the entries (anything with a `time` in seconds: events, markers) of a
// clip of `length` seconds whose times fall in the clip time (from, to] (from `from` itself when
// `includeFrom`), in time order. Times count from the clip's start without wrapping: a looping
// clip meets its entries again every `length` seconds, one that does not loop only once.
template <typename E, typename Fn>
void ForEachEventBetween(const std::vector<E>& events, float length, bool loop, double from, double to,
                         bool includeFrom, Fn&& fn) {
    // At most this many passes over a looping clip per call, so that a tiny clip length cannot
    // turn one long frame into an endless run of calls.
    constexpr int kMaxLoopsPerStep = 64;
    if (events.empty() || to < from || (to == from && !includeFrom)) return;
    const auto inWindow = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    // Entries listed in time order (as clips list them) are walked as they stand; others through
    // a sorted copy of their indices.
    const auto earlier = [&](std::size_t a, std::size_t b) { return events[a].time < events[b].time; };
    bool sorted = true;
    for (std::size_t i = 1; i < events.size() && sorted; ++i) sorted = !earlier(i, i - 1);
    std::vector<std::size_t> order;
    if (!sorted) {
        order.resize(events.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), earlier);
    }
    const auto pass = [&](double base) {
        for (std::size_t n = 0; n < events.size(); ++n) {
            const std::size_t i = sorted ? n : order[n];
            if (inWindow(base + events[i].time)) fn(i);
        }
    };
    if (!loop || length <= 0.0f) {
        pass(0.0);
        return;
    }
    const double first = std::floor(from / length);
    for (int k = 0; k < kMaxLoopsPerStep && (first + k) * length <= to; ++k) pass((first + k) * length);
}

}  // namespace Host
