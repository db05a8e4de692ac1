/*
 * Turns a handle back into the director it came from on each use, so validity and speed share one
 * test. PlayableGraph hands its director and graph number on to the root handle.
 */
#include "host/anim/PlayableGraph.h"

#include "host/anim/PlayableDirector.h"

namespace Host {

Playable::Playable(PlayableDirector* director, std::uint64_t graph) : director_(director), graph_(graph) {}

PlayableDirector* Playable::Target() const {
    PlayableDirector* d = director_.Get();
    // A handle for graph 1 stays dead once graph_ is 2, even though the director is started again.
    return d && d->IsStarted() && d->graph_ == graph_ ? d : nullptr;
}

bool Playable::IsValid() const {
    return Target() != nullptr;
}

double Playable::GetSpeed() const {
    const PlayableDirector* d = Target();
    return d ? d->speed_ : 0.0;
}

void Playable::SetSpeed(double speed) {
    if (PlayableDirector* d = Target()) d->speed_ = speed;
}

PlayableGraph::PlayableGraph(PlayableDirector* director, std::uint64_t graph) : director_(director), graph_(graph) {}

bool PlayableGraph::IsValid() const {
    return GetRootPlayable(0).IsValid();
}

Playable PlayableGraph::GetRootPlayable(int index) const {
    if (index != 0) return {};
    return {director_.Get(), graph_};
}

}  // namespace Host
