// Qor::Utility::ITweenValue, Qor::Utility::FloatTween and Qor::Utility::TweenRunner: a value that
// moves from a start to a target over a duration, and the runner that plays one such value across
// frames as a routine of a host component (one at a time; a new tween stops the running one).
// FloatTween is a value type whose copies share their listener list. Main thread.
#pragma once

#include <algorithm>
#include <memory>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/Event.h"
#include "host/loop/Time.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

namespace Qor::Utility {

class ITweenValue {
public:
    virtual ~ITweenValue() = default;
    // Applies the value at `floatPercentage` (0-1).
    virtual void TweenValue(float floatPercentage) = 0;
    virtual bool ignoreTimeScale() const = 0;
    virtual float duration() const = 0;
    // Whether the value still drives something.
    virtual bool ValidTarget() const = 0;
};

class FloatTween : public ITweenValue {
public:
    class FloatTweenCallback : public Host::Event<float> {};

    void TweenValue(float floatPercentage) override {
        if (!m_Target) return;
        const float p = std::clamp(floatPercentage, 0.0f, 1.0f);
        m_Target->Raise(m_StartValue + (m_TargetValue - m_StartValue) * p);
    }
    bool ValidTarget() const override { return m_Target != nullptr; }
    Host::ListenerId AddOnChangedCallback(Host::Event<float>::Handler callback) {
        if (!m_Target) m_Target = std::make_shared<FloatTweenCallback>();
        return m_Target->Add(std::move(callback));
    }

    float startValue() const { return m_StartValue; }
    void SetStartValue(float v) { m_StartValue = v; }
    float targetValue() const { return m_TargetValue; }
    void SetTargetValue(float v) { m_TargetValue = v; }
    float duration() const override { return m_Duration; }
    void SetDuration(float v) { m_Duration = v; }
    bool ignoreTimeScale() const override { return m_IgnoreTimeScale; }
    void SetIgnoreTimeScale(bool v) { m_IgnoreTimeScale = v; }
    bool GetIgnoreTimescale() const { return m_IgnoreTimeScale; }
    float GetDuration() const { return m_Duration; }

private:
    std::shared_ptr<FloatTweenCallback> m_Target;
    float m_StartValue = 0.0f;
    float m_TargetValue = 0.0f;
    float m_Duration = 0.0f;
    bool m_IgnoreTimeScale = false;
};

template <typename T>
class TweenRunner {
public:
    void Init(Host::Behaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

    void StartTween(const T& info) {
        Host::Behaviour* host = m_CoroutineContainer.Get();
        if (!host) {
            if (D* d = D::I())
                DExtensions::Warning(*d, "Coroutine container not configured... did you forget to call Init?",
                                     "StartTween");
            return;
        }
        StopTween();
        if (!host->gameObject()->activeInHierarchy()) {
            T jump = info;
            jump.TweenValue(1.0f);
            return;
        }
        m_Tween = host->StartCoroutine(Start(info));
    }

    void StopTween() {
        if (!m_Tween) return;
        if (Host::Behaviour* host = m_CoroutineContainer.Get()) host->StopCoroutine(m_Tween);
        m_Tween = {};
    }

private:
    static Host::Routine Start(T tweenInfo) {
        if (!tweenInfo.ValidTarget()) co_return;
        float elapsedTime = 0.0f;
        while (elapsedTime < tweenInfo.duration()) {
            elapsedTime += tweenInfo.ignoreTimeScale() ? Host::Time::UnscaledDeltaTime() : Host::Time::DeltaTime();
            tweenInfo.TweenValue(std::clamp(elapsedTime / tweenInfo.duration(), 0.0f, 1.0f));
            co_yield nullptr;
        }
        tweenInfo.TweenValue(1.0f);
    }

    Host::Ref<Host::Behaviour> m_CoroutineContainer;
    Host::RoutineHandle m_Tween;
};

}  // namespace Qor::Utility
