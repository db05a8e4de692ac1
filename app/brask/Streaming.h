// Brask::App::StartStreaming: the start-up step after the resource system when the game has a
// content root: the server's source list into BundleSourceMgr's Remote, the manifest pull (start-up,
// in-game and on-demand sources), the changed start-up bundles downloaded (a progress line as the
// bytes grow) and merged, then the streaming manager's
// start; the app's pause and quit reach the manager. With a display key, logs its object path
// ("Display key <key>: <path>") once a table holds it. Main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "host/routine/Task.h"

namespace Brask::App {

// Never fails: whatever goes wrong is logged and the game plays on with what it has.
Host::Task<> StartStreaming(std::optional<std::int32_t> displayKey = std::nullopt);

}  // namespace Brask::App
