// Brask::App::StartStreaming: the start-up step after the resource system when the game has a
// content root: the server's source list into BundleSourceMgr's Remote, the manifest pull, the
// changed start-up bundles downloaded (a progress line each step), then the streaming manager's
// start; the app's pause and quit reach the manager. Main thread.
#pragma once

#include "host/routine/Task.h"

namespace Brask::App {

// Never fails: whatever goes wrong is logged and the game plays on with what it has.
Host::Task<> StartStreaming();

}  // namespace Brask::App
