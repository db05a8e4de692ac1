// Qor::UI::QorTextMeshProUGUI: the UI mesh text that shapes Arabic text when it is assigned, as
// QorTextMeshPro does in the world. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "core/Runtime/UI/QorTextMeshPro.h"
#include "host/ui/MeshText.h"

namespace Qor::UI {

class QorTextMeshProUGUI : public Host::UIMeshText {
public:
    HOST_REFLECTED;

    std::string text() const override { return Host::UIMeshText::text(); }
    void SetText(std::string value) override;
    std::string GetOutputText(std::string_view input) { return m_Shaping.GetOutputText(input); }
    const MeshTextShaping& shaping() const { return m_Shaping; }

private:
    MeshTextShaping m_Shaping;
};

}  // namespace Qor::UI
