/*
 * Passes vibration requests to the Android vibrator object over Java calls, with failures caught
 * and logged rather than thrown to the caller. Awake fetches the service and Start reads the
 * user's switch, so the switch holds its default, on, until then. The strength helpers all end in
 * Vibrate, which applies the switch and the debounce; patterns go straight to the service. The
 * static triggers forward to the single instance.
 */
#include "game/Script/Game/Manager/VibrationManager.h"

#include <exception>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/reflect/TypeRegistration.h"
#include "host/storage/Preferences.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

namespace {
// Registering the cooldown lets a scene object replace the 0.1 default.
const Host::TypeRegistration kVibrationManager = Host::RegisterType<VibrationManager>("VibrationManager")
                                                     .Base<Host::Behaviour>()
                                                     .Field("vibrateCooldown", &VibrationManager::vibrateCooldown);
}  // namespace

void VibrationManager::Awake() {
    InitializeVibration();
}

void VibrationManager::Start() {
    LoadSettings();
}

void VibrationManager::InitializeVibration() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_InitializeVibration);
    try {
        // The service is reached in two steps, the player's current activity and then its system
        // service, and either may throw. Both objects are kept as members.
        currentActivity = JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
        vibrator = currentActivity.Call<JavaObject>("getSystemService", "vibrator");
        if (!vibrator.IsNull()) {
            // The service can exist on a device without a motor, so the device is asked as well.
            // With a null service the flag keeps its initial false.
            hasVibrator = vibrator.Call<bool>("hasVibrator");
            Qor::D::Log(std::string("VibrationManager: 震动服务初始化成功，设备支持震动: ") +
                        (hasVibrator ? "True" : "False"));
        }
    } catch (const std::exception& e) {
        Qor::D::Error(std::string("VibrationManager: 初始化震动服务失败: ") + e.what());
        // Usable() reads this flag first, so after a failed start later requests return before any
        // Java call.
        hasVibrator = false;
    }
}

void VibrationManager::LoadSettings() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_LoadSettings);
    // A missing key reads as 1, so vibration is on until the user turns it off. Any stored value
    // other than 1 counts as off.
    vibrationEnabled = Host::Preferences::GetInt(kEnabledKey, 1) == 1;
}

void VibrationManager::SetVibrationEnabled(bool on) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_SetVibrationEnabled, on);
    // Affects later requests only; a vibration already running goes on until it ends or Cancel is
    // called.
    vibrationEnabled = on;
    Host::Preferences::SetInt(kEnabledKey, on ? 1 : 0);
    Host::Preferences::Save();
}

bool VibrationManager::IsVibrationEnabled() {
    BRASK_PATCH_HOOK(PatchNo::VibrationManager_IsVibrationEnabled, bool);
    return vibrationEnabled;
}

void VibrationManager::Vibrate(std::int64_t milliseconds) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_Vibrate, milliseconds);
    if (!vibrationEnabled) return;
    const float now = Host::Time::time();
    // Say 100 ms was requested at 5.00 s. At 5.05 s a request for 50 or 100 ms is skipped, while
    // 200 ms goes through. A skipped request leaves the stored time alone, so it does not lengthen
    // the window.
    if (now - lastVibrateTime < vibrateCooldown) {
        if (lastVibrateDuration >= milliseconds) {
            Qor::D::Log("VibrationManager: 跳过震动 {0}ms (防抖动，已有更强震动 {1}ms)", milliseconds,
                        lastVibrateDuration);
            return;
        }
        Qor::D::Log("VibrationManager: 覆盖震动 {0}ms → {1}ms", lastVibrateDuration, milliseconds);
    }
    // An accepted request restarts the window, including one that overrides. Both values are
    // stored before the Usable check, so the debounce runs the same way on a device that cannot
    // vibrate.
    lastVibrateTime = now;
    lastVibrateDuration = milliseconds;
    if (!Usable()) return;
    try {
        vibrator.Call("vibrate", milliseconds);
        Qor::D::Log("VibrationManager: 触发震动 {0}ms", milliseconds);
    } catch (const std::exception& e) {
        Qor::D::Error(std::string("VibrationManager: 震动失败: ") + e.what());
    }
}

void VibrationManager::VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_VibratePattern, repeat);
    // The debounce state is neither read nor written, so a pattern does not hold back a Vibrate
    // call that follows it.
    if (!vibrationEnabled || !Usable()) return;
    try {
        // The cast fixes the argument as a 32-bit integer, matching the Java method's int
        // parameter; the 64-bit pattern values match its long array.
        vibrator.Call("vibrate", pattern, static_cast<std::int32_t>(repeat));
        Qor::D::Log("VibrationManager: 触发模式震动");
    } catch (const std::exception& e) {
        Qor::D::Error(std::string("VibrationManager: 模式震动失败: ") + e.what());
    }
}

void VibrationManager::Cancel() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_Cancel);
    // The switch is deliberately not tested, so a vibration started before it was turned off can
    // still be ended.
    if (!Usable()) return;
    try {
        vibrator.Call("cancel");
        Qor::D::Log("VibrationManager: 取消震动");
    } catch (const std::exception& e) {
        Qor::D::Error(std::string("VibrationManager: 取消震动失败: ") + e.what());
    }
}

void VibrationManager::VibrateLight() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_VibrateLight);
    Vibrate(50);
}

void VibrationManager::VibrateMedium() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_VibrateMedium);
    Vibrate(100);
}

void VibrationManager::VibrateHeavy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_VibrateHeavy);
    Vibrate(200);
}

void VibrationManager::VibrateByDamage(float damage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_VibrateByDamage, damage);
    // The bounds belong to the stronger level: 9.9 is light, 10 is medium, 49.9 is medium and 50
    // is heavy.
    if (damage < 10.0f)
        VibrateLight();
    else if (damage < 50.0f)
        VibrateMedium();
    else
        VibrateHeavy();
}

void VibrationManager::VibrateDoubleHit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_VibrateDoubleHit);
    // Wait 0, on 100, off 50, on 100: 250 ms in total, played once.
    VibratePattern({0, 100, 50, 100}, -1);
}

void VibrationManager::TriggerLight() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_TriggerLight);
    // Without an instance the request is dropped silently, so callers need no check of their own.
    if (VibrationManager* m = I()) m->VibrateLight();
}

void VibrationManager::TriggerMedium() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_TriggerMedium);
    if (VibrationManager* m = I()) m->VibrateMedium();
}

void VibrationManager::TriggerHeavy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_TriggerHeavy);
    if (VibrationManager* m = I()) m->VibrateHeavy();
}

void VibrationManager::TriggerByDamage(float damage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::VibrationManager_TriggerByDamage, damage);
    if (VibrationManager* m = I()) m->VibrateByDamage(damage);
}
