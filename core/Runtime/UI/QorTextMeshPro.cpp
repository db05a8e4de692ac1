/*
 * Registers both mesh text types and holds the shaping step they share, which fixes Arabic input
 * and passes other text through.
 */
#include "core/Runtime/UI/QorTextMeshPro.h"

#include "core/Runtime/UI/QorTextMeshProUGUI.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"

namespace Qor::UI {

const Host::TypeRegistration QorTextMeshPro::reflection_ =
    Host::RegisterType<QorTextMeshPro>("Qor.UI.QorTextMeshPro").Base<Host::WorldMeshText>();
const Host::TypeRegistration QorTextMeshProUGUI::reflection_ =
    Host::RegisterType<QorTextMeshProUGUI>("Qor.UI.QorTextMeshProUGUI").Base<Host::UIMeshText>();

std::string MeshTextShaping::GetOutputText(std::string_view input) {
    if (input.empty() || !RTLSupport::HasArabic(input)) return std::string(input);
    // Text without Arabic never reaches the cache, so going back to the last Arabic string needs
    // no new fix.
    if (input != m_cachedInputText) {
        m_cachedInputText = input;
        m_cachedOutputText = RTLSupport::Fix(input, false, true, true, true);
    }
    return m_cachedOutputText;
}

}  // namespace Qor::UI
