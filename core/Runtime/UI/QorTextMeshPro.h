// Qor::UI::QorTextMeshPro: the world-space mesh text that shapes Arabic text when it is assigned,
// caching the shaped output against the last input; MeshTextShaping, that step, and
// ShapingMeshText, a mesh text of either kind that takes it (QorTextMeshProUGUI is the UI one).
// Main thread.
#pragma once

#include <string>
#include <string_view>

#include "host/ui/MeshText.h"

namespace Qor::UI {

struct MeshTextShaping {
    std::string m_cachedInputText;
    std::string m_cachedOutputText;
    // Empty or without Arabic letters: the input; otherwise its right-to-left fix, shaped once per
    // new input.
    std::string GetOutputText(std::string_view input);
};

template <typename MeshTextKind>
class ShapingMeshText : public MeshTextKind {
public:
    std::string text() const override { return MeshTextKind::text(); }
    // Stores the shaped output.
    void SetText(std::string value) override { MeshTextKind::SetText(m_Shaping.GetOutputText(value)); }
    std::string GetOutputText(std::string_view input) { return m_Shaping.GetOutputText(input); }
    const MeshTextShaping& shaping() const { return m_Shaping; }

private:
    MeshTextShaping m_Shaping;
};

class QorTextMeshPro : public ShapingMeshText<Host::WorldMeshText> {
public:
    HOST_REFLECTED;
};

}  // namespace Qor::UI
