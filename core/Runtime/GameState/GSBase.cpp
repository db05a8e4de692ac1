/*
 * Moves a state through its phases and advances its loading progress in LateUpdate. The
 * constructor and ResetGS both start from Init; Prepare and Enter change the phase after waiting a
 * frame. Abort only raises the prepared flag, which LateUpdate reads.
 */
#include "core/Runtime/GameState/GSBase.h"

#include <algorithm>
#include <typeinfo>

#include "host/base/TypeName.h"
#include "host/routine/TaskWaits.h"

namespace Qor::GameState {

GSBase::GSBase(bool needLoading) : m_NeedLoading(needLoading) {
    Init();
    // Init's report went to this base: the concrete state is not made yet.
    m_InitialReportPending = needLoading;
}

const std::string& GSBase::Name() {
    if (m_Name.empty()) m_Name = Host::ShortTypeNameOf(typeid(*this));
    return m_Name;
}

void GSBase::Abort() {
    m_Prepared = true;
}

void GSBase::ResetGS() {
    if (m_Status != GSStatus::Exit) Exit();
    Init();
}

Host::Task<> GSBase::Enter() {
    auto frame = Host::NextFrame();
    co_await frame;
    m_Status = GSStatus::Enter;
}

void GSBase::Exit() {
    m_Status = GSStatus::Exit;
}

Host::Task<> GSBase::Prepare() {
    auto frame = Host::NextFrame();
    co_await frame;
    m_Status = GSStatus::Prepared;
}

void GSBase::LateUpdate() {
    ReportInitialProgress();
    if (!m_NeedLoading || m_Progress >= 100.0f) return;
    if (m_Status == GSStatus::Enter || m_Status == GSStatus::Exit) {
        m_Progress = 100.0f;
    } else {
        // Doubled before it is added: prepared at 10 with step 1, the progress runs 12, 16, 24,
        // 40, 72, then 136.
        if (m_Prepared) m_Step *= 2.0f;
        m_Progress += m_Step;
    }
    // The stored value may pass 100, so the report is capped; the test above then ends the
    // reports.
    OnProgressing(std::min(m_Progress, 100.0f));
}

void GSBase::Init() {
    m_Prepared = false;
    m_Status = GSStatus::Hang;
    m_InitialReportPending = false;
    if (m_NeedLoading) {
        m_Progress = 0.0f;
        m_Step = 1.0f;
        OnProgressing(0.0f);
    }
}

void GSBase::ReportInitialProgress() {
    if (!m_InitialReportPending) return;
    m_InitialReportPending = false;
    OnProgressing(0.0f);
}

}  // namespace Qor::GameState
