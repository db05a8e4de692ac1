// UI_AthenaHealthBar: the statue's health bar on the HUD, shown by the HUD during Defend tasks. It
// uses only the health bar's root and slider: 0.1 s after its first frame it looks the statue's
// unit up by actor id and type, then follows its health every frame, and looks the unit up again
// when it is gone. No chase fill, fade or turning. Main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class Unit;

class UI_AthenaHealthBar : public HealthBar {
public:
    // Seconds between the first frame and the statue's lookup.
    static constexpr float kInitDelay = 0.1f;

    void ShowAthenaHealthBar();
    void HideAthenaHealthBar();
    // Draws the bar again once the statue was found.
    void RefreshHealthBar();
    ::Unit* GetAthenaUnit() const { return _athenaUnit.Get(); }
    bool IsInitialized() const { return _isInitialized; }

    // Set per scene object.
    int _athenaUnitId = 30009;
    Brask::GameEnum::UnitType _athenaUnitType = Brask::GameEnum::UnitType::Athena;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Host::Routine DelayedInit();
    void InitializeAthenaUnit();
    void DrawBar();
    // The unit, its attribute and the slider are all there: the slider takes the health.
    void FollowHealth();

    static const Host::TypeRegistration reflection_;
    Host::Ref<::Unit> _athenaUnit;
    bool _isInitialized = false;
};
