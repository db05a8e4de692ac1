// Host::FrameQueue: the per-frame steps of asset and scene loads, run from the running host's
// player loop (Update phase, before routines resume, so a routine sees a load done in the frame
// it finished), and what they must drop when that host shuts down. Main thread.
#pragma once

#include <functional>

namespace Host {

class FrameQueue {
public:
    // Calls `step` at each frame's update, starting with the next one, until it returns true.
    // Steps still queued when the host shuts down are dropped. Needs a running host (not one that
    // is shutting down).
    static void Post(std::function<bool()> step);
    // Calls `fn` once when the running host shuts down.
    static void AtShutdown(std::function<void()> fn);
};

}  // namespace Host
