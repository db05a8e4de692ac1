// A video player for tests: added to `object`, not playing on awake, each of its events noted in
// `events` with the frame it came on ("prepared @1", "error <message> @3"). Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/video/VideoPlayer.h"

namespace Host::Testing {

inline VideoPlayer* WatchedPlayer(GameObject* object, std::vector<std::string>& events) {
    auto* player = object->AddComponent<VideoPlayer>();
    player->SetPlayOnAwake(false);
    auto note = [&events](const std::string& what) {
        events.push_back(what + " @" + std::to_string(Time::FrameCount()));
    };
    player->prepareCompleted.Add([note](VideoPlayer*) { note("prepared"); });
    player->started.Add([note](VideoPlayer*) { note("started"); });
    player->loopPointReached.Add([note](VideoPlayer*) { note("loop"); });
    player->errorReceived.Add([note](VideoPlayer*, const std::string& m) { note("error " + m); });
    return player;
}

}  // namespace Host::Testing
