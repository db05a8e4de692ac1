// Host::ImpulseSource and Host::ImpulseListener: camera-shake impulses emitted from an object's
// position, and the listener that turns those on its channels into a decaying offset of its
// virtual camera. Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

enum class ImpulseShape { Custom = 0, Recoil = 1, Bump = 2, Explosion = 3, Rumble = 4 };
HOST_ENUM_NAMES(ImpulseShape, Custom, Recoil, Bump, Explosion, Rumble);
enum class ImpulseType { Uniform = 0, Dissipating = 1, Propagating = 2, Legacy = 3 };
HOST_ENUM_NAMES(ImpulseType, Uniform, Dissipating, Propagating, Legacy);

struct ImpulseDefinition {
    // Bit mask of the listeners' channels that hear it.
    int channel = 1;
    // The name of the noise profile the shake follows ("" for none).
    std::string rawSignal;
    ImpulseShape shape = ImpulseShape::Bump;
    ImpulseType type = ImpulseType::Uniform;
    // Seconds the shake lasts, and how much of that it holds full strength.
    float duration = 0.2f;
    float sustainTime = 0.0f;
    bool scaleWithImpact = true;
    // The envelope's rise and fall as (time, strength) keys joined by straight lines. The attack's
    // times are seconds from the start (its last key ends it); the decay's are 0-1 fractions of
    // what is left after the attack and the sustain. No attack: full at once; no decay: a straight fade.
    std::vector<Vector2> attackShape;
    std::vector<Vector2> decayShape;
    // Beyond this distance a dissipating impulse is not felt.
    float dissipationDistance = 100.0f;
    // Metres per second; negative: instant.
    float propagationSpeed = 343.0f;
};

// Each impulse is a velocity that listeners on its channel turn into an offset: full at first,
// decaying to nothing over the definition's duration (after any sustain), and for dissipating
// impulses weaker with distance.
class ImpulseSource : public Behaviour {
public:
    ~ImpulseSource() override;
    bool IsScript() const override { return false; }

    ImpulseDefinition& definition() { return definition_; }
    const ImpulseDefinition& definition() const { return definition_; }
    Vector3 defaultVelocity() const { return defaultVelocity_; }
    void SetDefaultVelocity(Vector3 v) { defaultVelocity_ = v; }

    void GenerateImpulseWithVelocity(Vector3 velocity);
    // The default velocity times `force`.
    void GenerateImpulseWithForce(float force) { GenerateImpulseWithVelocity(defaultVelocity_ * force); }
    void GenerateImpulse() { GenerateImpulseWithForce(1.0f); }
    // The velocity of the last impulse this source emitted.
    Vector3 lastVelocity() const { return lastVelocity_; }

private:
    HOST_REFLECTED;
    ImpulseDefinition definition_;
    Vector3 defaultVelocity_{0.0f, -1.0f, 0.0f};
    Vector3 lastVelocity_;
};

// Turns the impulses it hears into an offset of its virtual camera's placement.
class ImpulseListener : public Behaviour {
public:
    ~ImpulseListener() override;
    bool IsScript() const override { return false; }

    int channelMask() const { return channelMask_; }
    void SetChannelMask(int mask) { channelMask_ = mask; }
    float gain() const { return gain_; }
    void SetGain(float g) { gain_ = g; }

private:
    HOST_REFLECTED;
    int channelMask_ = 1;
    float gain_ = 1.0f;
};

}  // namespace Host
