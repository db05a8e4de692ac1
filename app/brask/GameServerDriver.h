// Brask::App::GameServerDriver: the application's driver of the framework's game-server layer
// when the game is started with --game-server: it sets the server's public key, starts the layer,
// connects, pumps received messages once per fixed step, sends a hello and logs its answer. Main
// thread; lives as long as the engine it was started on.
#pragma once

#include "host/engine/Engine.h"
#include "host/testing/gameserver/GameServerFile.h"

namespace Brask::App {

class GameServerDriver {
public:
    // Starts the layer on `engine` and connects to the server the file names.
    static void Start(Host::Engine& engine, const Host::Testing::GameServerFile& server);
};

}  // namespace Brask::App
