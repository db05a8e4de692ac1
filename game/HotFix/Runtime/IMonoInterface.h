// IMonoInterface: an implementation a MonoBridge creates by class name and forwards the host's
// callbacks to. Main thread.
#pragma once

#include "game/HotFix/Runtime/MonoData.h"

class IMonoInterface {
public:
    virtual ~IMonoInterface() = default;
    // The bridge's values, borrowed from the bridge for its life.
    virtual MonoData* data() const = 0;
    virtual void SetData(MonoData* value) = 0;
    virtual void Awake() = 0;
    virtual void Start() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    virtual void LateUpdate() = 0;
    virtual void OnEnable() = 0;
    virtual void OnDisable() = 0;
    virtual void OnDestroy() = 0;
};
