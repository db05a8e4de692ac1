// Vyn::IYieldObject: a wait a named routine of the services client may yield; the routine goes on
// at the first frame IsDone answers true (the host polls it once a frame). Main thread.
#pragma once

#include "host/routine/NamedRoutines.h"

namespace Vyn {

class IYieldObject : public Host::HeldWait {
public:
    bool IsDone() override = 0;
};

}  // namespace Vyn
