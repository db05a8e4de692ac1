// Qor::UI::ChatViewAdaptMobileKeyBoard: reports the height of the Android on-screen keyboard (with
// the text-entry panel above it) while its input field has focus, so that a chat view can move
// above it. The height is read every frame from the engine's player view through the Android
// bridge; off Android there is no view and the height is 0. Main thread.
#pragma once

#include <functional>

#include "host/object/Component.h"
#include "platform/android/JavaObject.h"

namespace Host {
class InputField;
}

namespace Qor::UI {

class ChatViewAdaptMobileKeyBoard : public Host::Behaviour {
public:
    using HeightChanged = std::function<void(float)>;

    Host::InputField* inputField = nullptr;

    const HeightChanged& OnKeyboardHeightChanged() const { return m_OnKeyboardHeightChanged; }
    void SetOnKeyboardHeightChanged(HeightChanged callback) { m_OnKeyboardHeightChanged = std::move(callback); }

    float GetKeyboardHeight();
    // The screen height less the visible frame's, with the text-entry panel's height when
    // `includeInput`; 0 on failure (logged).
    int GetKeyboardHeightAndroid(bool includeInput);
    // The host's on-screen keyboard area's height, rounded to the nearest integer (halves to
    // even); 0 unless below the screen's height.
    static float GetKeyboardHeightIOS();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    HeightChanged m_OnKeyboardHeightChanged;
    float m_KeyboardHeight = 0;
    Platform::Android::JavaObject m_EngrelPlayerView;
    Platform::Android::JavaObject m_AndroidGraphicsRect;
};

}  // namespace Qor::UI
