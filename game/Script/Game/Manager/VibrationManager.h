// VibrationManager: vibrates the device through the Android vibrator service: three strengths, a
// strength by damage, a double pulse, a 0.1 s debounce in which only a longer request overrides,
// and the user's switch kept in the preference store ("VibrationEnabled"). Off Android the service
// cannot be found and nothing vibrates. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "platform/android/JavaObject.h"

class VibrationManager : public Qor::SingletonMonoBehaviour<VibrationManager> {
public:
    static constexpr const char* kEnabledKey = "VibrationEnabled";

    float vibrateCooldown = 0.1f;  // seconds of game time

    // Looks the service up; run when the component is created.
    void InitializeVibration();
    // Reads the switch; run on the component's first frame.
    void LoadSettings();
    void Vibrate(std::int64_t milliseconds);
    // Off and on times in milliseconds, starting with a pause; `repeat` -1 for none. Not debounced.
    void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat);
    // Cancels whatever vibrates, whatever the switch says.
    void Cancel();
    void VibrateLight();   // 50 ms
    void VibrateMedium();  // 100 ms
    void VibrateHeavy();   // 200 ms
    // Below 10 light, below 50 medium, else heavy.
    void VibrateByDamage(float damage);
    // Two 100 ms pulses 50 ms apart.
    void VibrateDoubleHit();
    // Stores the switch and saves the preference store at once.
    void SetVibrationEnabled(bool on);
    bool IsVibrationEnabled();

    // On the single instance when there is one.
    static void TriggerLight();
    static void TriggerMedium();
    static void TriggerHeavy();
    static void TriggerByDamage(float damage);

    bool HasVibrator() const { return hasVibrator; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool Usable() const { return hasVibrator && !vibrator.IsNull(); }

    Platform::Android::JavaObject vibrator;
    Platform::Android::JavaObject currentActivity;
    bool hasVibrator = false;
    bool vibrationEnabled = true;
    float lastVibrateTime = 0.0f;
    std::int64_t lastVibrateDuration = 0;
};
