/*
 * Looks up the mesh text on its own object at each enable and pushes the current localized string
 * into it. The lookup must come first, because the push goes through the stored reference.
 */
#include "core/Runtime/UI/TextMeshProLocalization.h"

#include "host/object/GameObject.h"

namespace Qor::UI {

// The fields are inherited, so the casts retype their member pointers to the registered class.
const Host::TypeRegistration TextMeshProLocalization::reflection_ =
    Host::RegisterType<TextMeshProLocalization>("Qor.UI.TextMeshProLocalization")
        .Base<Host::Behaviour>()
        .Field("m_Key", static_cast<std::string TextMeshProLocalization::*>(&TextMeshProLocalization::m_Key))
        .Field("m_Text", static_cast<std::string TextMeshProLocalization::*>(&TextMeshProLocalization::m_Text))
        .Field("m_LanguageIndex",
               static_cast<int TextMeshProLocalization::*>(&TextMeshProLocalization::m_LanguageIndex));

void TextMeshProLocalization::OnEnable() {
    m_TmpText = GetComponent<Host::MeshText>();
    UpdateTmpTextContent();
}

void TextMeshProLocalization::UpdateTmpTextContent() {
    if (Host::MeshText* text = m_TmpText.Get()) text->SetText(Text());
}

}  // namespace Qor::UI
