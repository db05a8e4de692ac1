// Qor::UI::QorTouchKeyBoard: moves a panel up (or raises its lower edge) out of the way of the
// Android on-screen keyboard while the input field on its object edits, and puts it back one frame
// end after the keyboard closed. The keyboard is measured from the app window's visible display
// frame, once per opening. Main thread.
#pragma once

#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/routine/Routine.h"

namespace Host {
class GameObject;
class InputField;
class RectTransform;
}  // namespace Host

namespace Qor::UI {

class QorTouchKeyBoard : public Host::Behaviour {
public:
    // The panel to move or resize (set on the scene object).
    Host::GameObject* m_MovePanel = nullptr;
    // True: raise the panel's lower edge; false: move the whole panel up.
    bool m_ChangRectSize = false;

    // The keyboard's height as a fraction of the screen's: 0.4 in the editor, measured through the
    // Android bridge on Android, 0 elsewhere. A failing Android call propagates.
    float GetKeyboardHeightRatio();
    // Waits for the end of the frame, then puts the panel back where it was at the start.
    Host::Routine DelayedExecute();

    // Keyboard height / screen height applied to the panel; -1 while nothing is applied.
    float CurrentKeyboardHeightRatio() const { return m_CurrentKeyboardHeightRatio; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Host::InputField* m_InputField = nullptr;
    Host::RectTransform* m_PanelRectTrans = nullptr;
    Host::Vector2 m_PanelOffsetMinOriginal{};
    float m_CurrentKeyboardHeightRatio = -1;
    Host::Vector2 m_PanelPositionMinOriginal{};
};

}  // namespace Qor::UI
