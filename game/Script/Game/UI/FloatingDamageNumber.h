// FloatingDamageNumber: what the normal and the critical floating number share. Set up when made:
// the text gets its own copy of the font material, drawn over the scene, and is hidden. Shown: the
// number starts above the hit unit, toward the camera and facing it, then pops, lifts along a
// parabola while drifting sideways, fades, and destroys its own object. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Material.h"
#include "host/routine/Routine.h"
#include "host/ui/Text.h"

class FloatingDamageNumber : public Host::Behaviour {
public:
    // One number's look and motion, copied whole into its routine.
    struct Motion {
        Host::Color fontColor = Host::Color::white();
        float fontSize = 0;  // 0 or less keeps the template's size
        float moveDuration = 1;
        float riseHeight = 1;
        float horizontalSpread = 0;
        float cameraMoveDistance = 0;
        float popDuration = 0;
        float popScaleMultiplier = 1;
        float shakeMagnitude = 0;  // metres; 0: no shake
        float shakeDuration = 0;
        float fadeStartNormalizedTime = 1;
    };

    // The fields both numbers' settings records share (a record type `S` with those names).
    template <typename S>
    static Host::TypeBuilder<S>& SharedSettingsFields(Host::TypeBuilder<S>& b) {
        return b.Field("fontColor", &S::fontColor)
            .Field("fontSize", &S::fontSize)
            .Field("moveDuration", &S::moveDuration)
            .Field("riseHeight", &S::riseHeight)
            .Field("horizontalSpread", &S::horizontalSpread)
            .Field("cameraMoveDistance", &S::cameraMoveDistance)
            .Field("fadeStartNormalizedTime", &S::fadeStartNormalizedTime);
    }
    // A motion with those shared values of `s`; no pop and no shake.
    template <typename S>
    static Motion SharedMotion(const S& s) {
        Motion m;
        m.fontColor = s.fontColor;
        m.fontSize = s.fontSize;
        m.moveDuration = s.moveDuration;
        m.riseHeight = s.riseHeight;
        m.horizontalSpread = s.horizontalSpread;
        m.cameraMoveDistance = s.cameraMoveDistance;
        m.fadeStartNormalizedTime = s.fadeStartNormalizedTime;
        return m;
    }

    // 4 × maximum × t × (1 − t): 0 at both ends, `maximum` at half time.
    static float CalculateParabolicHeight(float t, float maximum);
    // The pop's scale factor `elapsed` seconds in: up to `multiplier` at half the pop, 1 at its end.
    static float PopFactor(float elapsed, float popDuration, float multiplier);
    // The damage to the nearest whole number, halves to the even one.
    static std::string WholeNumber(float damage);

    // Gives the text its own copy of its font material (its own one, else the shared one), drawn in
    // this number's render queue with "_ZTest" 8 (always) and "_ZWrite" 0; an earlier copy goes.
    void SetupMaterialInstance();

    // The text as shown ("" without a text).
    std::string Shown() const;
    const std::shared_ptr<Host::Material>& InstancedMaterial() const { return instancedMaterial; }
    // Where the motion started (world space).
    Host::Vector3 InitialPosition() const { return initialPosition; }

protected:
    // `typeName` opens the set-up errors; `showName` is the show operation's name in its lines.
    FloatingDamageNumber(int renderQueue, std::string_view typeName, std::string_view showName)
        : renderQueue_(renderQueue), typeName_(typeName), showName_(showName) {}
    // The number's text (set in the template).
    virtual Host::Text* NumberText() const = 0;

    void Awake() override;
    void OnDestroy() override;
    // Shows `shown` over `target`, `heightOffset` up; nothing when disabled or without a target or text.
    void Show(Host::Transform* target, std::string shown, float heightOffset, const Motion& motion);

private:
    Host::Routine Animate(Motion motion);

    int renderQueue_;
    std::string_view typeName_;
    std::string_view showName_;
    Host::Vector3 baseScale = Host::Vector3::one();
    Host::Vector3 initialPosition;
    Host::Vector3 targetHorizontalOffset;
    std::shared_ptr<Host::Material> originalMaterial;
    std::shared_ptr<Host::Material> instancedMaterial;
};
