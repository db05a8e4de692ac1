// IHitable: what projectiles, area zones and the hammer ask of a hit target before they hurt it.
// Main thread.
#pragma once

class Unit;

class IHitable {
public:
    virtual ~IHitable() = default;
    virtual bool IsActive() const = 0;
    virtual bool IsMutlipleObjectsHitRestricted() const = 0;
    // Whether `caster` (may be null) may hurt this target now.
    virtual bool IsHittable(Unit* caster) = 0;
};
