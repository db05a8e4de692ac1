// Host::Run::CarryIntoNext: the running host's own setting values (Host::RunSetting) go on into the
// next host to start instead of going with this one, as a test restarting its host restarts the
// app on the same device. Main thread, while the host whose values carry over still runs.
#pragma once

namespace Host::Run {

void CarryIntoNext();

}  // namespace Host::Run
