// Brask::App::Boot: the game's start once the host runs: the resource system first (its content
// root from --content-root), then the first scene of the content's build list. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/routine/Task.h"

namespace Brask::App {

// Plays as the Android platform kind, the phone the game is made for, and readies the scene loader
// first (Qor::GameSceneMgr::Init).
// Awaits Qor::ResourceMgr::Init once (a failure is logged and the game plays on without it), with a
// content root StartStreaming (app/brask/Streaming.h), then
// loads the first scene: an empty "Boot" scene when the content lists none. A scene that cannot be
// loaded quits with status 1.
// `displayKey` goes to StartStreaming. `beforeFirstScene` (may be empty) runs once the resource
// system is up, right before the first scene loads.
Host::Task<> Boot(std::optional<std::string> contentRoot, std::optional<std::int32_t> displayKey = std::nullopt,
                  std::function<void()> beforeFirstScene = {});

}  // namespace Brask::App
