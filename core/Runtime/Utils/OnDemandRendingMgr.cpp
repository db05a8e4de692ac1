#include "core/Runtime/Utils/OnDemandRendingMgr.h"

#include "core/Runtime/Utils/OnDemandRending.h"
#include "core/Runtime/Utils/OnDemandRendingTargetFrameRate.h"
#include "host/input/Input.h"
#include "host/loop/Application.h"
#include "host/loop/Time.h"

namespace Qor {

namespace {
// The key of the controller's subscriptions.
const char kOwner = 0;
}  // namespace

void OnDemandRendingMgr::Init() {
    if (g_mode == Mode::OnDemandRending)
        _OnDemandRendingMgr = std::make_unique<OnDemandRending>();
    else
        _OnDemandRendingMgr = std::make_unique<OnDemandRendingTargetFrameRate>();
    DefaultStyle();
    // A second Init must not follow each change twice.
    GameQuality::QualityChanged().RemoveAll(&kOwner);
    GameQuality::QualityChanged().Add(
        &kOwner, [](GameQuality::RenderQuality from, GameQuality::RenderQuality to) { OnQualityChanged(from, to); });
    Host::Application::Quitting().RemoveAll(&kOwner);
    Host::Application::Quitting().Add(&kOwner, &OnDemandRendingMgr::Reset);
}

void OnDemandRendingMgr::DeInit() {
    GameQuality::QualityChanged().RemoveAll(&kOwner);
}

void OnDemandRendingMgr::Execute(EDemandRendingStyle eStyle, float fDurationTime) {
    if (g_bExclusive) return;
    if (_OnDemandRendingMgr) _OnDemandRendingMgr->Execute(eStyle, fDurationTime);
    g_fTimeLeft = fDurationTime;
    _gRenderStyle = eStyle;
}

void OnDemandRendingMgr::DefaultStyle() {
    Execute(EDemandRendingStyle::CheckInput, 1.0f);
}

void OnDemandRendingMgr::Close() {
    Execute(EDemandRendingStyle::None, 1.0f);
}

void OnDemandRendingMgr::SetRenderInterval() {
    if (_OnDemandRendingMgr) _OnDemandRendingMgr->SetRenderInterval();
}

void OnDemandRendingMgr::EnableExclusive(std::string_view strExclusiveName) {
    g_strExclusiveName = strExclusiveName;
    g_bExclusive = true;
}

void OnDemandRendingMgr::DisableExclusive() {
    g_bExclusive = false;
    g_strExclusiveName.clear();
}

void OnDemandRendingMgr::OnQualityChanged(GameQuality::RenderQuality /*from*/, GameQuality::RenderQuality /*to*/) {
    DefaultStyle();
}

void OnDemandRendingMgr::OnQualityChanged() {
    DefaultStyle();
}

void OnDemandRendingMgr::Update() {
    if (_gRenderStyle == EDemandRendingStyle::None || _gRenderStyle == EDemandRendingStyle::Always) return;
    if (!_OnDemandRendingMgr) return;
    const int now = _OnDemandRendingMgr->NowFrameParam();
    if (_gRenderStyle == EDemandRendingStyle::TimeLeft) {
        g_fTimeLeft -= Host::Time::DeltaTime();
        if (g_fTimeLeft <= 0.0f) DefaultStyle();
    } else if (_gRenderStyle == EDemandRendingStyle::CheckInput) {
        if (Host::Input::GetMouseButton(0) || Host::Input::touchCount() > 0) {
            SetRenderInterval();
            g_fTimeLeft = DEFAULT_ON_DEMAND_RENDING_TIME;
            return;
        }
        const int reduced = _OnDemandRendingMgr->CalculateOptimizedFrame();
        if (now == reduced) return;
        g_fTimeLeft -= Host::Time::DeltaTime();
        if (g_fTimeLeft <= 0.0f) _OnDemandRendingMgr->SetFrameParam(reduced);
    }
}

void OnDemandRendingMgr::Reset() {
    GameQuality::QualityChanged().RemoveAll(&kOwner);
    Host::Application::Quitting().RemoveAll(&kOwner);
    g_fTimeLeft = 0.0f;
    g_bExclusive = false;
    g_strExclusiveName.clear();
    _gRenderStyle = EDemandRendingStyle::None;
    _OnDemandRendingMgr.reset();
}

}  // namespace Qor
