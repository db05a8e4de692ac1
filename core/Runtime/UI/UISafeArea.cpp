/*
 * Fits a panel's anchors to the part of the screen that is free of notches and insets. Awake finds
 * the panel, reads the status bar height and calls Refresh, which Update then repeats. Refresh
 * takes the rectangle that GetSafeArea works out and, if it differs from the last one, applies it
 * between a before and an after event to the handlers. The status bar height and the device model
 * are static, so instances share them. A derived class also moves one more element by the inset on
 * the right.
 */
#include "core/Runtime/UI/UISafeArea.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Utils/AndroidDeviceInfo.h"
#include "core/Runtime/Utils/AndroidDeviceStorage.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "host/base/Culture.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/device/SystemInfo.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Screen.h"
#include "host/ui/RectTransform.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Qor {

// A scene puts it on a panel by its name; the conform and mirror switches are the scene's to set.
const Host::TypeRegistration UISafeArea::reflection_ = Host::RegisterType<UISafeArea>("Qor.UISafeArea")
                                                           .Base<Host::Behaviour>()
                                                           .Field("ConformX", &UISafeArea::ConformX)
                                                           .Field("ConformY", &UISafeArea::ConformY)
                                                           .Field("MirrorX", &UISafeArea::MirrorX)
                                                           .Field("MirrorY", &UISafeArea::MirrorY);

int UISafeArea::StatusBarHeight = 0;
std::string UISafeArea::_deviceModel;
SimDevice UISafeArea::Sim = SimDevice::None;
int UISafeArea::SimNotchSize = 0;

const std::string& UISafeArea::DeviceModel() {
    // Empty means not read yet; the model is kept because the device list checks ask for it again.
    if (_deviceModel.empty()) _deviceModel = Host::SystemInfo::DeviceModel();
    return _deviceModel;
}

bool UISafeArea::IsAndroid8() {
    // API levels 26 and 27 are Android 8.0 and 8.1, which precede the display cutout API of level
    // 28.
    const int sdk = AndroidDeviceInfo::SDK_INT();
    return sdk == 26 || sdk == 27;
}

Host::Rect UISafeArea::GetSafeArea() {
    Host::Rect s = Host::Screen::safeArea();
    const int W = Host::Screen::width();
    const int H = Host::Screen::height();
    const bool landscapeRight = Host::Screen::orientation() == Host::ScreenOrientation::LandscapeRight;
    const int raw = GameQuality::RawScreenWidth();
    // A difference of up to one pixel still counts as a full-screen area.
    if (s.width < W - 1 || s.height < H - 1) {
        float x = s.x;
        if (x <= 0) return s;
        // Equal insets on both sides give 0: with W 2400, x 100 and width 2200 it is 200 - 200,
        // and x is kept. An uneven inset is returned as reported unless x exceeds StatusBarHeight
        // - 2; then it is scaled from the raw to the current width, so 100 becomes 50 for W 1200
        // and raw 2400.
        if (std::fabs((W - s.width) - 2 * x) >= 2) {
            if (StatusBarHeight < 1 || x <= StatusBarHeight - 2) return s;
            // Without a raw width there is nothing to scale by: x stays as reported.
            if (raw != 0) x = x * static_cast<float>(W) / static_cast<float>(raw);
        }
        // The width has to be taken before x is cleared, as in landscape right the inset moves to
        // the other edge and would otherwise be lost.
        const float w = W - x;
        if (landscapeRight) x = 0;
        return {x, s.y, w, s.height};
    }
    if (IsAndroid8()) {
        if (AndroidDeviceInfo::RealScreenX() > raw) return {0, 0, static_cast<float>(W), static_cast<float>(H)};
        int inset = 0;
        int notch = 0;
        if (AndroidDeviceStorage::IsInBlackList(DeviceModel(), notch)) {
            // A listed model without a positive notch size of its own uses the status bar height.
            inset = notch > 0 ? notch : StatusBarHeight;
        } else if (AndroidDeviceStorage::IsInWhiteList(DeviceModel())) {
            return s;
        } else if (static_cast<float>(W) / static_cast<float>(H) >
                   AndroidDeviceStorage::GuessNotchScreenAspectRatio()) {
            inset = StatusBarHeight;
        } else {
            return s;
        }
        // The inset is in raw pixels. Multiplying first matters in integer arithmetic: 1200 * 80 /
        // 2400 is 40, while 80 / 2400 would be 0.
        const int i = raw != 0 ? (W * inset) / raw : 0;
        return {landscapeRight ? 0.0f : static_cast<float>(i), 0, static_cast<float>(W - i), static_cast<float>(H)};
    }
    Host::Vector2 offset;
    if (AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList(DeviceModel(), offset)) {
        return {s.x, s.y, s.width + offset.x, s.height + offset.y};
    }
    return s;
}

Host::Rect UISafeArea::ApplySafeArea(Host::Rect r) {
    // The rectangle is stored before mirroring and conforming, because Refresh compares it with
    // the unadjusted result of GetSafeArea. Storing the adjusted one could make every frame apply
    // it again.
    LastSafeArea = r;
    const float W = static_cast<float>(Host::Screen::width());
    const float H = static_cast<float>(Host::Screen::height());
    // The inset of one side is repeated on the other: with W 2400, x 0 and width 2300, d is 100
    // and the result is x 100, width 2200.
    if (MirrorX) {
        const float d = W - r.width;
        r.width -= d;
        if (r.x == 0) r.x = d;
    }
    if (MirrorY) {
        const float d = H - r.height;
        r.height -= d;
        if (r.y == 0) r.y = d;
    }
    // This comes after mirroring, so an axis that does not conform spans the full screen whatever
    // its mirror switch says.
    if (!ConformX) {
        r.x = 0;
        r.width = W;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = H;
    }
    if (Host::IsAlive(Panel)) {
        // Anchors are fractions of the parent, so the panel's parent has to cover the whole screen
        // for the pixels to match.
        Panel->SetAnchorMin({r.x / W, r.y / H});
        Panel->SetAnchorMax({(r.x + r.width) / W, (r.y + r.height) / H});
    }
    if (const D* d = D::I()) {
        const auto& inv = Host::Culture::Invariant();
        DExtensions::Log(*d,
                         Host::Format(inv, "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} ",
                                      gameObject()->name(), r.x, r.y, r.width, r.height) +
                             Host::Format(inv, "on full extents w={0}, h={1}", W, H),
                         "ApplySafeArea");
    }
    return r;
}

void UISafeArea::Refresh() {
    const Host::Rect sa = GetSafeArea();
    if (sa == LastSafeArea) return;
    // Handlers get the rectangle from GetSafeArea, not the mirrored or conformed one that
    // ApplySafeArea returns.
    TriggerEvent(&ExecuteBeforeApplySafeArea, sa);
    ApplySafeArea(sa);
    TriggerEvent(&ExecuteAfterApplySafeArea, sa);
}

void UISafeArea::TriggerEvent(const std::function<void(UI::UISafeAreaEventHandler&, const Host::Rect&)>& executor,
                              const Host::Rect& rect) {
    for (auto* handler : m_SafeAreaEventHandlers) {
        // A handler destroyed since it was listed is skipped.
        if (Host::IsAlive(handler)) executor(*handler, rect);
    }
}

void UISafeArea::ExecuteBeforeApplySafeArea(UI::UISafeAreaEventHandler& handler, const Host::Rect& rect) {
    handler.BeforeApplySafeArea(rect);
}

void UISafeArea::ExecuteAfterApplySafeArea(UI::UISafeAreaEventHandler& handler, const Host::Rect& rect) {
    handler.AfterApplySafeArea(rect);
}

void UISafeArea::Awake() {
    Panel = GetComponent<Host::RectTransform>();
    if (!Panel) {
        Host::Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject()->name());
        // The whole game object goes, not just this component.
        Host::World::Current()->Destroy(gameObject());
        return;
    }
    // GetSafeArea reads this height, so it must be set before the first Refresh.
    StatusBarHeight = Vyn::Foundation::GetAndroidStatusBarHeight();
    Refresh();
}

void UISafeArea::Update() {
    // Checking each frame picks up rotation and resizing; an unchanged area ends early in Refresh.
    if (Panel) Refresh();
}

Host::Rect UISafeAreaChooseHorde::ApplySafeArea(Host::Rect r) {
    r = UISafeArea::ApplySafeArea(r);
    if (Host::IsAlive(rectTest)) {
        // The offset is the inset left on the right after conforming: 2400 - 100 - 2200 gives 100.
        rectTest->SetAnchoredPosition({static_cast<float>(Host::Screen::width()) - r.x - r.width, 0});
    }
    return r;
}

}  // namespace Qor
