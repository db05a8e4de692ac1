// The engine's player object and view, as PlayerView.h scripts them.
#include <mutex>

#include "platform/android/DefaultStandIns.h"
#include "platform/android/PlayerView.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

constexpr const char* kPlayerViewClass = "com.engrel.player.EngrelPlayerView";
constexpr const char* kSoftInputDialogClass = "com.engrel.player.SoftInputDialog";
constexpr const char* kWindowClass = "com.android.internal.policy.PhoneWindow";
constexpr const char* kDecorViewClass = "com.android.internal.policy.DecorView";

std::mutex g_mutex;
PlayerViewSettings g_settings;

StandInClass Player() {
    StandInClass c(kEngrelPlayerClass);
    c.Method("getView", {}, Type::Object, [](const Invocation&) -> Value {
        if (!PlayerView::Settings().viewPresent) return std::monostate{};
        return JavaObject::Make(kPlayerViewClass).Ref();
    });
    return c;
}

StandInClass View() {
    using T = Type;
    StandInClass c(kPlayerViewClass);
    c.Method("getWindowVisibleDisplayFrame", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        auto rect = RequiredObject(call, 0);
        const auto settings = PlayerView::Settings();
        rect.Set("left", 0);
        rect.Set("top", 0);
        rect.Set("right", StandIns::Settings().displayWidth);
        rect.Set("bottom", settings.visibleHeight.value_or(StandIns::Settings().displayHeight));
        return {};
    });
    c.Field("mSoftInputDialog", T::Object, [](const JavaObject&) -> Value {
        if (!PlayerView::Settings().softInputDialog) return std::monostate{};
        return JavaObject::Make(kSoftInputDialogClass).Ref();
    });
    return c;
}

StandInClass SoftInputDialog() {
    StandInClass c(kSoftInputDialogClass);
    c.Method("getWindow", {}, Type::Object, [](const Invocation&) -> Value {
        if (!PlayerView::Settings().window) return std::monostate{};
        return JavaObject::Make(kWindowClass).Ref();
    });
    return c;
}

StandInClass Window() {
    StandInClass c(kWindowClass);
    c.Method("getDecorView", {}, Type::Object, [](const Invocation&) -> Value {
        if (!PlayerView::Settings().decorView) return std::monostate{};
        return JavaObject::Make(kDecorViewClass).Ref();
    });
    return c;
}

StandInClass DecorView() {
    StandInClass c(kDecorViewClass);
    c.Method("getHeight", {}, Type::Int, [](const Invocation&) -> Value { return PlayerView::Settings().decorHeight; });
    return c;
}

StandInClass GraphicsRect() {
    using T = Type;
    StandInClass c("android.graphics.Rect");
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    for (const char* side : {"left", "top", "right", "bottom"}) c.Field(side, T::Int);
    c.Method("height", {}, T::Int, [](const Invocation& call) -> Value {
        return call.self.Get<std::int32_t>("bottom") - call.self.Get<std::int32_t>("top");
    });
    c.Method("width", {}, T::Int, [](const Invocation& call) -> Value {
        return call.self.Get<std::int32_t>("right") - call.self.Get<std::int32_t>("left");
    });
    return c;
}

}  // namespace

void PlayerView::Configure(const std::function<void(PlayerViewSettings&)>& edit) {
    std::lock_guard lock(g_mutex);
    edit(g_settings);
}

PlayerViewSettings PlayerView::Settings() {
    std::lock_guard lock(g_mutex);
    return g_settings;
}

Value EngrelPlayerObject() {
    if (!PlayerView::Settings().playerPresent) return std::monostate{};
    return JavaObject::Make(kEngrelPlayerClass).Ref();
}

std::vector<StandInClass> PlayerViewStandInClasses() {
    {
        std::lock_guard lock(g_mutex);
        g_settings = {};
    }
    return {Player(), View(), SoftInputDialog(), Window(), DecorView(), GraphicsRect()};
}

}  // namespace Platform::Android
