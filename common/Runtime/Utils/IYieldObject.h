// Qor::IYieldObject: an object a named routine may yield to be held until it reports done. It is
// also a host custom wait, so the host polls it once per frame while it is yielded. Main thread.
#pragma once

#include "host/routine/NamedRoutines.h"

namespace Qor {

class IYieldObject : public Host::HeldWait {
public:
    bool IsDone() override = 0;
};

}  // namespace Qor
