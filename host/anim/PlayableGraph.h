// Host::PlayableGraph and Host::Playable: handles to the graph a director builds when it starts
// playing, and to its root, the timeline, whose speed scales how fast the director plays
// (`director->playableGraph().GetRootPlayable(0).SetSpeed(2.0)`). A handle reads as invalid once
// its graph has gone: the director stopped, started over or was destroyed. Main thread.
#pragma once

#include <cstdint>

#include "host/object/Object.h"

namespace Host {

class PlayableDirector;

class Playable {
public:
    Playable() = default;

    bool IsValid() const;
    // Timeline seconds per second of scaled game time: 1 plays as authored, 2 twice as fast, 0
    // holds; a negative or not finite speed holds as well, as timelines play forward only. Each new
    // graph starts at 1. Reading an invalid handle gives 0; setting it does nothing.
    double GetSpeed() const;
    void SetSpeed(double speed);

private:
    friend class PlayableGraph;
    Playable(PlayableDirector* director, std::uint64_t graph);
    PlayableDirector* Target() const;

    Ref<PlayableDirector> director_;
    std::uint64_t graph_ = 0;
};

class PlayableGraph {
public:
    PlayableGraph() = default;

    bool IsValid() const;
    // The graph's root at `index`: the timeline at 0, the only one; an invalid handle otherwise.
    Playable GetRootPlayable(int index) const;

private:
    friend class PlayableDirector;
    PlayableGraph(PlayableDirector* director, std::uint64_t graph);

    Ref<PlayableDirector> director_;
    std::uint64_t graph_ = 0;
};

}  // namespace Host
