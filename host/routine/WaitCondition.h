// Host::Detail::WaitCondition: when a yielded wait or an awaited loop wait is over, for the routine
// scheduler. One rule for routines and tasks: a wait is never over in the pass that began it, and
// a wait for a later frame never in the frame that began it. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "host/base/EnumNames.h"
#include "host/loop/PlayerLoop.h"
#include "host/loop/Time.h"

namespace Host::Detail {

struct WaitCondition {
    enum class Clock { None, Scaled, Real };

    LoopPhase phase = LoopPhase::Update;
    Clock clock = Clock::None;
    double deadline = 0.0;        // on `clock`, in seconds since start-up
    std::function<bool()> until;  // polled from the frame after the wait began; over once true
    std::int64_t frame = 0;       // the frame the wait began in
    std::uint64_t pass = 0;       // the scheduler pass the wait began in (or the one before)

    // Whether the wait is over in pass `passNow` of `now`. May throw what the predicate throws.
    bool Ready(LoopPhase now, std::uint64_t passNow, const Time::State& t) const {
        if (now != phase || passNow <= pass) return false;
        if (phase == LoopPhase::Update && t.frameCount <= frame) return false;
        // The stepped clock adds float frame lengths; without a little slack a wait of exactly
        // N frames would end a frame late.
        constexpr double kSlack = 1e-5;
        if (clock == Clock::Scaled && t.time + kSlack < deadline) return false;
        if (clock == Clock::Real && t.realtime + kSlack < deadline) return false;
        return !until || until();
    }
};
HOST_ENUM_NAMES(WaitCondition::Clock, None, Scaled, Real);

}  // namespace Host::Detail
