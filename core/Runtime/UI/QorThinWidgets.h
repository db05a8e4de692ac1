// The system's own names for engine widgets it adds nothing to, so that its templates and code can
// name them: Qor::UI::QorMask, QorRectMask2D, QorRawImage and QorScrollBar. Main thread.
#pragma once

#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/Scrollbar.h"

namespace Qor::UI {

class QorMask : public Host::Mask {};
class QorRectMask2D : public Host::RectMask2D {};
class QorRawImage : public Host::RawImage {};
class QorScrollBar : public Host::Scrollbar {};

}  // namespace Qor::UI
