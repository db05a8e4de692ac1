// Qor::GameState::GSBase: the base of the app's game states. It keeps the state's phase and, for a
// state that needs loading, a progress from 0 to 100 reported to OnProgressing after every
// frame's updates: up by 1 a frame until the state declares itself prepared, then by steps that
// double, and 100 once it has entered. Make states with Create, so that the first report of 0
// reaches the concrete state. Main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/Runtime/GameState/IGState.h"
#include "host/base/EnumNames.h"

namespace Qor::GameState {

class GameStateManager;

class GSBase : public IGState {
public:
    enum class GSStatus { Hang = 0, Prepared = 1, Enter = 2, Exit = 3 };

    // A new state of type T, whose construction-time progress report of 0 has reached it.
    template <typename T, typename... Args>
    static std::shared_ptr<T> Create(Args&&... args) {
        auto state = std::make_shared<T>(std::forward<Args>(args)...);
        state->ReportInitialProgress();
        return state;
    }

    // The concrete type's name unless a state names itself.
    virtual const std::string& Name();
    // Counts as prepared from then on.
    void Abort() override;
    // Exits first unless the state has exited already, then back to Hang with the progress at 0.
    void ResetGS() override;
    // One frame, then Enter.
    Host::Task<> Enter() override;
    void Exit() override;
    // One frame, then Prepared (which does not speed the progress up: only the Prepared flag does).
    Host::Task<> Prepare() override;
    void LateUpdate() override;
    void Update() override {}

    bool Prepared() const final { return m_Prepared; }
    bool NeedLoading() const final { return m_NeedLoading; }
    GSStatus status() const { return m_Status; }

protected:
    explicit GSBase(bool needLoading);

    // The state's own preparation has finished.
    void SetPrepared(bool prepared) { m_Prepared = prepared; }
    // The loading progress, 0 to 100; nothing in the base.
    virtual void OnProgressing(float /*progress*/) {}

    std::string m_Name;

private:
    friend class GameStateManager;
    void Init();
    // The report Init made while the concrete state did not exist yet; once.
    void ReportInitialProgress();

    bool m_Prepared = false;
    bool m_NeedLoading;
    GSStatus m_Status = GSStatus::Hang;
    float m_Progress = 0.0f;
    float m_Step = 1.0f;
    bool m_InitialReportPending = false;
};

HOST_ENUM_NAMES(GSBase::GSStatus, Hang, Prepared, Enter, Exit);

}  // namespace Qor::GameState
