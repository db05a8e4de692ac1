// Qor::Web::Util::Helpers: the culture-independent formatting culture for numbers and dates sent to
// web services, whatever the player's culture. Any thread.
#pragma once

#include "host/base/Culture.h"

namespace Qor::Web::Util {

class Helpers {
public:
    Helpers() = delete;
    static const Host::Culture& InvariantCulture() { return Host::Culture::Invariant(); }
};

}  // namespace Qor::Web::Util
