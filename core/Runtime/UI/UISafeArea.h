// Qor::UISafeArea: fits its panel's rectangle into the screen's safe area, checked every frame.
// The host's safe area is corrected for landscape notch phones (the inset kept on one side), for
// Android 8 phones whose notch the host does not report (the device-model lists and the status
// bar's height) and for models that need a manual offset. UISafeAreaChooseHorde also moves a
// marker by the right inset. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Runtime/UI/UISafeAreaEventHandler.h"
#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class RectTransform;
}

namespace Qor {

enum class SimDevice {
    None = 0,
    iPhoneX = 1,
    iPhoneXsMax = 2,
    Pixel3XL_LSL = 3,
    Pixel3XL_LSR = 4,
    CurrentScreen_NotchSize = 5
};
HOST_ENUM_NAMES(SimDevice, None, iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR, CurrentScreen_NotchSize);

class UISafeArea : public Host::Behaviour {
public:
    HOST_REFLECTED;
    Host::RectTransform* Panel = nullptr;
    // The safe area applied last, before mirroring.
    Host::Rect LastSafeArea{0, 0, 0, 0};
    bool ConformX = true;
    bool ConformY = true;
    bool MirrorX = true;
    bool MirrorY = true;
    std::vector<UI::UISafeAreaEventHandler*> m_SafeAreaEventHandlers;

    // The Android status bar's height in pixels, fetched by every panel when it is created.
    static int StatusBarHeight;
    // The device model, read once from the host when empty.
    static std::string _deviceModel;
    // Simulation settings (nothing here reads them).
    static SimDevice Sim;
    static int SimNotchSize;

    static const std::string& DeviceModel();
    static bool IsAndroid8();
    // The host's safe area, corrected as above, in pixels.
    static Host::Rect GetSafeArea();

    // Applies `r` to the panel's anchors (mirrored and conformed) and returns what was applied.
    virtual Host::Rect ApplySafeArea(Host::Rect r);
    // Applies the safe area when it changed, between the handlers' before and after calls.
    void Refresh();
    void TriggerEvent(const std::function<void(UI::UISafeAreaEventHandler&, const Host::Rect&)>& executor,
                      const Host::Rect& rect);
    static void ExecuteBeforeApplySafeArea(UI::UISafeAreaEventHandler& handler, const Host::Rect& rect);
    static void ExecuteAfterApplySafeArea(UI::UISafeAreaEventHandler& handler, const Host::Rect& rect);

protected:
    void Awake() override;
    void Update() override;
};

class UISafeAreaChooseHorde : public UISafeArea {
public:
    // Placed at the right inset's width (optional).
    Host::RectTransform* rectTest = nullptr;

    Host::Rect ApplySafeArea(Host::Rect r) override;
};

}  // namespace Qor
