// The defeat view on a scene of a test's own, reached without the game's view headers: their view
// record's name clashes with a TLS library type that the services fixtures bring in. Main thread.
#pragma once

namespace Host {
class World;
}

namespace GameTest {

// The scene's view manager with the "Defeat" view registered, under a root object of its own.
void AddDefeatView(Host::World& world);
// Opens the view (which sets the time scale to 0); false when it did not open.
bool OpenDefeatView();
bool IsDefeatViewOpen();

}  // namespace GameTest
