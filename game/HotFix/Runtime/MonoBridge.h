// MonoBridge: a scene component that forwards the host's callbacks to an implementation chosen
// by class name (MonoHelper), and keeps the named values handed to it. Main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "common/Runtime/Collection/MixedValue.h"
#include "game/HotFix/Runtime/IMonoInterface.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class MonoBridge : public Host::Behaviour {
public:
    // The implementation's class name; set per scene object, read when the bridge is created.
    std::string targetClass;
    // The named values, stored with the scene object (an empty set reads as none).
    MonoData data;

    // The created implementation; null while the bridge is idle.
    IMonoInterface* target() const { return target_.get(); }

    bool HasValue(const std::string& name) const { return data.ContainsKey(name); }

    // The value read as exactly a T (Qor::MixedValue::GetValue, with its error line for another
    // type); T's default without data or without the name.
    template <typename T>
    T GetValue(const std::string& name) const {
        if (!HasValue(name)) return T{};
        return data.At(name).GetValue<T>();
    }

    template <typename T>
    bool TryGetValue(const std::string& name, T& value) const {
        if (!HasValue(name)) {
            value = T{};
            return false;
        }
        value = data.At(name).GetValue<T>();
        return true;
    }

    template <typename T>
    void SetValue(const std::string& name, T value) {
        if (data.ContainsKey(name))
            data[name].SetValue<T>(std::move(value));
        else
            data.Add(name, Qor::MixedValue::New<T>(std::move(value)));
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<IMonoInterface> target_;
    HOST_REFLECTED;
};
