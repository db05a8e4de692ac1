// Qor::ScrollRectFilter: marks the scroll view that a pointer listener may hand its drags to. The
// listener only keeps a handle to it here. Main thread.
#pragma once

#include "host/object/Component.h"

namespace Qor {

class ScrollRectFilter : public Host::Behaviour {};

}  // namespace Qor
