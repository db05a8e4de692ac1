// Qor::UI::QorTextMeshProUGUI: the UI mesh text that shapes Arabic text when it is assigned, as
// QorTextMeshPro does in the world. Main thread.
#pragma once

#include "core/Runtime/UI/QorTextMeshPro.h"
#include "host/ui/MeshText.h"

namespace Qor::UI {

class QorTextMeshProUGUI : public ShapingMeshText<Host::UIMeshText> {
public:
    HOST_REFLECTED;
};

}  // namespace Qor::UI
