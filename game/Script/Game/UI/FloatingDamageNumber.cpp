/*
 * Runs one floating number from set-up to its own destruction. Awake records the template's scale
 * and builds the private material copy; Show places and fills the text, then starts Animate as a
 * routine that moves it frame by frame. Show leaves the start point and the sideways offset in
 * members that Animate reads, so both must be set before the routine starts. OnDestroy gives the
 * material copy back.
 */
#include "game/Script/Game/UI/FloatingDamageNumber.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "host/base/Mathf.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Camera.h"

// Written around the midpoint: the height falls off with the squared distance of t from 0.5. With
// maximum 2 and t 0.25 it gives 2 + 0.0625 × -8 = 1.5.
float FloatingDamageNumber::CalculateParabolicHeight(float t, float maximum) {
    return maximum + (t - 0.5f) * (t - 0.5f) * (-4.0f * maximum);
}

// Smoothstep eases the whole pop, and its halves are then stretched to the way up and the way
// down. With multiplier 1.5 and a quarter of the pop gone, s is 0.15625 and the factor 1 + 0.5 ×
// 0.3125 = 1.15625. popDuration divides, so it must be above 0; Animate calls this only while
// elapsed is below it.
float FloatingDamageNumber::PopFactor(float elapsed, float popDuration, float multiplier) {
    const float q = Host::Mathf::Clamp01(elapsed / popDuration);
    const float s = 3 * q * q - 2 * q * q * q;
    if (s < 0.5f) return 1 + (multiplier - 1) * Host::Mathf::Clamp01(2 * s);
    return multiplier + (1 - multiplier) * Host::Mathf::Clamp01(2 * s - 1);
}

// 2.5 gives "2" and 3.5 gives "4"; the integer cast also turns -0.4 into "0", with no minus sign.
std::string FloatingDamageNumber::WholeNumber(float damage) {
    return std::to_string(static_cast<long long>(std::nearbyint(damage)));  // half to even by default
}

namespace {
// A copy that is already dead is skipped, and without a current world nothing is destroyed. The
// caller still has to drop its own pointer.
void DestroyCopy(const std::shared_ptr<Host::Material>& copy) {
    if (!copy || !Host::IsAlive(copy.get())) return;
    if (Host::World* world = Host::World::Current()) world->Destroy(copy.get());
}
}  // namespace

void FloatingDamageNumber::Awake() {
    Host::Text* text = NumberText();
    if (!text) {
        Qor::D::Error(std::string(typeName_) + ": the number's text is not assigned.");
        SetEnabled(false);
        return;
    }
    // Taken before any pop changes the scale: Show resets to this value and Animate multiplies it,
    // so a scaled template keeps its proportions.
    baseScale = transform()->localScale();
    SetupMaterialInstance();
    // SetupMaterialInstance reports failure only by leaving this null. Disabling the component
    // makes later Show calls return at once.
    if (!instancedMaterial) {
        SetEnabled(false);
        return;
    }
    text->gameObject()->SetActive(false);
}

void FloatingDamageNumber::OnDestroy() {
    DestroyCopy(instancedMaterial);
    instancedMaterial = nullptr;
}

void FloatingDamageNumber::SetupMaterialInstance() {
    Host::Text* text = NumberText();
    if (!text) return;
    const auto& own = text->ownMaterial();
    originalMaterial = own && Host::IsAlive(own.get()) ? own : text->material();
    if (!originalMaterial) {
        Qor::D::Error(std::string(typeName_) + ": the number's text has no material.");
        return;
    }
    DestroyCopy(instancedMaterial);
    instancedMaterial = std::make_shared<Host::Material>(*originalMaterial);
    text->SetMaterial(instancedMaterial);
    instancedMaterial->SetRenderQueue(renderQueue_);
    instancedMaterial->SetInt("_ZTest", 8);  // always passes the depth test
    instancedMaterial->SetInt("_ZWrite", 0);
}

std::string FloatingDamageNumber::Shown() const {
    const Host::Text* text = NumberText();
    return text ? text->text() : std::string();
}

void FloatingDamageNumber::Show(Host::Transform* target, std::string shown, float heightOffset, const Motion& motion) {
    Host::Text* text = NumberText();
    if (!enabled() || !Host::IsAlive(target) || !text) return;
    if (!instancedMaterial) {
        Qor::D::Warning("Instanced material was null in " + std::string(showName_) + ". Attempting to re-initialize.");
        SetupMaterialInstance();
        if (!instancedMaterial) {
            Qor::D::Error("Failed to create instanced material. Aborting " + std::string(showName_) + ".");
            return;
        }
    }
    const Host::Vector3 p = target->position();
    Host::Vector3 toCamera;
    if (Host::Camera* camera = Host::Camera::main()) {
        const Host::Transform* view = camera->transform();
        const Host::Vector3 w = (view->position() - p).Normalized();
        if (motion.cameraMoveDistance > 0) toCamera = w * motion.cameraMoveDistance;
        transform()->SetRotation(view->rotation());
        targetHorizontalOffset = view->right() * Host::Random::Range(-motion.horizontalSpread, motion.horizontalSpread);
    } else {
        Qor::D::Warning("No main camera found: the floating text's facing and offset use world axes.");
        targetHorizontalOffset = {Host::Random::Range(-motion.horizontalSpread, motion.horizontalSpread), 0, 0};
    }
    // The height is added along world up, and toCamera keeps its default unless cameraMoveDistance
    // is above 0.
    initialPosition = p + Host::Vector3(0, heightOffset, 0) + toCamera;
    transform()->SetPosition(initialPosition);
    transform()->SetLocalScale(baseScale);
    text->SetText(std::move(shown));
    text->SetColor(motion.fontColor);
    if (motion.fontSize > 0) text->SetFontSize(static_cast<int>(motion.fontSize));
    // Alpha is forced to 1 whatever fontColor holds. Animate reads the label's colour back as its
    // starting alpha, so this has to come before the routine starts.
    text->SetColor({motion.fontColor.r, motion.fontColor.g, motion.fontColor.b, 1});
    text->gameObject()->SetActive(true);
    StartCoroutine(Animate(motion));
}

Host::Routine FloatingDamageNumber::Animate(Motion motion) {
    Host::Ref<Host::Text> label(NumberText());
    const Host::Color c0 = label->color();
    const float a0 = c0.a;
    const float f = motion.fadeStartNormalizedTime;
    float elapsed = 0;
    for (;;) {
        // Tested before the time advances, so the final state at t = 1 stays for one yield before
        // the object goes. A moveDuration of 0 or less ends here at once, which also keeps it from
        // dividing below.
        if (elapsed >= motion.moveDuration) {
            gameObject()->world().Destroy(gameObject());
            co_return;
        }
        elapsed += Host::Time::DeltaTime();
        const float t = Host::Mathf::Clamp01(elapsed / motion.moveDuration);
        Host::Transform* self = transform();

        // After the pop the base scale is written back once; the small tolerance then stops
        // further writes.
        if (elapsed < motion.popDuration)
            self->SetLocalScale(baseScale * PopFactor(elapsed, motion.popDuration, motion.popScaleMultiplier));
        else if ((self->localScale() - baseScale).SqrMagnitude() >= 1e-10f)
            self->SetLocalScale(baseScale);

        Host::Vector3 shake;
        // The shake's range shrinks linearly to nothing: a magnitude of 0.2 is ±0.1 halfway
        // through.
        if (elapsed < motion.shakeDuration) {
            const float g = motion.shakeMagnitude * (1 - Host::Mathf::Clamp01(elapsed / motion.shakeDuration));
            shake = {Host::Random::Range(-g, g), Host::Random::Range(-g, g), 0};
        }
        const float h = motion.riseHeight > 0 ? CalculateParabolicHeight(t, motion.riseHeight) : 0;
        // Built from the start point each time rather than from the last position, so shake
        // offsets never add up.
        self->SetPosition(initialPosition + targetHorizontalOffset * t + Host::Vector3(0, h, 0) + shake);

        float alpha = a0;
        // With f 0.6 and a moveDuration of 1.5 the fade starts at 0.9 s and lasts 0.6 s, so at 1.2
        // s alpha is half of a0. An f of 1 leaves no span, and Epsilon then avoids a zero divisor.
        if (t >= f) {
            float span = (1 - f) * motion.moveDuration;
            if (span <= 0) span = Host::Mathf::Epsilon;
            alpha = a0 * (1 - Host::Mathf::Clamp01((elapsed - f * motion.moveDuration) / span));
        }
        if (Host::Text* text = label.Get(); text && text->color().a != alpha) text->SetColor({c0.r, c0.g, c0.b, alpha});
        co_yield nullptr;
    }
}
