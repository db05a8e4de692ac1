// Qor::UI::TextMeshProLocalization: feeds a localized string (a key's text, or a literal text)
// into the mesh text on its object, through that text's own setter, when enabled and when set.
// Main thread.
#pragma once

#include "core/Runtime/UI/LocalizedTextBehaviour.h"
#include "host/object/Object.h"
#include "host/ui/MeshText.h"

namespace Qor::UI {

class TextMeshProLocalization : public LocalizedTextBehaviour {
public:
    HOST_REFLECTED;

    // Hands Text() to the mesh text (nothing without one).
    void UpdateTmpTextContent();

protected:
    void OnEnable() override;
    void Push() override { UpdateTmpTextContent(); }

private:
    Host::Ref<Host::MeshText> m_TmpText;
};

}  // namespace Qor::UI
