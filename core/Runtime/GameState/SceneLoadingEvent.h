// Qor::SceneLoadingEvent: what the game scene manager announces a load or an unload with: two
// scene names and a progress from 0 to 1. Main thread.
#pragma once

#include <string>

#include "host/base/Event.h"

namespace Qor {

class SceneLoadingEvent : public Host::Event<const std::string&, const std::string&, float> {};

}  // namespace Qor
