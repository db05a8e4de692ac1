#include "core/Runtime/Utils/OnDemandRendingMgr.h"

#include <memory>

#include "core/Runtime/Utils/Mode.h"
#include "core/Runtime/Utils/OnDemandRending.h"
#include "core/Runtime/Utils/OnDemandRendingTargetFrameRate.h"
#include "host/input/Input.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"

namespace Qor {

namespace {
// The key of the controller's subscriptions.
const char kOwner = 0;

// One host's style, exclusive mode and strategy.
struct RendingRun {
    RendingRun() = default;
    explicit RendingRun(Host::EngineContext&) {}
    float g_fTimeLeft = 0.0f;
    bool g_bExclusive = false;
    std::string g_strExclusiveName;
    EDemandRendingStyle _gRenderStyle = EDemandRendingStyle::None;
    std::unique_ptr<IOnDemandRending> _OnDemandRendingMgr;
    Mode g_mode = Mode::OnDemandRending;
};
Host::EngineLocal<RendingRun> g_run;

// Reads answer the values before Init when nothing was made on this host, or no host runs.
const RendingRun& Read() {
    static const RendingRun before;
    const RendingRun* run = g_run.Peek();
    return run ? *run : before;
}
}  // namespace

void OnDemandRendingMgr::Init() {
    RendingRun* run = g_run.Get();
    if (!run) return;
    if (run->g_mode == Mode::OnDemandRending)
        run->_OnDemandRendingMgr = std::make_unique<OnDemandRending>();
    else
        run->_OnDemandRendingMgr = std::make_unique<OnDemandRendingTargetFrameRate>();
    DefaultStyle();
    // A second Init must not follow each change twice.
    GameQuality::QualityChanged().RemoveAll(&kOwner);
    GameQuality::QualityChanged().Add(
        &kOwner, [](GameQuality::RenderQuality from, GameQuality::RenderQuality to) { OnQualityChanged(from, to); });
}

void OnDemandRendingMgr::DeInit() {
    GameQuality::QualityChanged().RemoveAll(&kOwner);
}

void OnDemandRendingMgr::Execute(EDemandRendingStyle eStyle, float fDurationTime) {
    RendingRun* run = g_run.Get();
    if (!run || run->g_bExclusive) return;
    if (run->_OnDemandRendingMgr) run->_OnDemandRendingMgr->Execute(eStyle, fDurationTime);
    run->g_fTimeLeft = fDurationTime;
    run->_gRenderStyle = eStyle;
}

void OnDemandRendingMgr::DefaultStyle() {
    Execute(EDemandRendingStyle::CheckInput, 1.0f);
}

void OnDemandRendingMgr::Close() {
    Execute(EDemandRendingStyle::None, 1.0f);
}

void OnDemandRendingMgr::SetRenderInterval() {
    if (IOnDemandRending* strategy = Strategy()) strategy->SetRenderInterval();
}

void OnDemandRendingMgr::EnableExclusive(std::string_view strExclusiveName) {
    RendingRun* run = g_run.Get();
    if (!run) return;
    run->g_strExclusiveName = strExclusiveName;
    run->g_bExclusive = true;
}

void OnDemandRendingMgr::DisableExclusive() {
    RendingRun* run = g_run.Peek();
    if (!run) return;
    run->g_bExclusive = false;
    run->g_strExclusiveName.clear();
}

void OnDemandRendingMgr::OnQualityChanged(GameQuality::RenderQuality /*from*/, GameQuality::RenderQuality /*to*/) {
    DefaultStyle();
}

void OnDemandRendingMgr::OnQualityChanged() {
    DefaultStyle();
}

void OnDemandRendingMgr::Update() {
    RendingRun* run = g_run.Peek();
    if (!run) return;
    const EDemandRendingStyle style = run->_gRenderStyle;
    if (style == EDemandRendingStyle::None || style == EDemandRendingStyle::Always) return;
    IOnDemandRending* strategy = run->_OnDemandRendingMgr.get();
    if (!strategy) return;
    const int now = strategy->NowFrameParam();
    if (style == EDemandRendingStyle::TimeLeft) {
        run->g_fTimeLeft -= Host::Time::DeltaTime();
        if (run->g_fTimeLeft <= 0.0f) DefaultStyle();
    } else if (style == EDemandRendingStyle::CheckInput) {
        if (Host::Input::GetMouseButton(0) || Host::Input::touchCount() > 0) {
            SetRenderInterval();
            run->g_fTimeLeft = DEFAULT_ON_DEMAND_RENDING_TIME;
            return;
        }
        const int reduced = strategy->CalculateOptimizedFrame();
        if (now == reduced) return;
        run->g_fTimeLeft -= Host::Time::DeltaTime();
        if (run->g_fTimeLeft <= 0.0f) strategy->SetFrameParam(reduced);
    }
}

EDemandRendingStyle OnDemandRendingMgr::RenderStyle() {
    return Read()._gRenderStyle;
}

float OnDemandRendingMgr::TimeLeft() {
    return Read().g_fTimeLeft;
}

bool OnDemandRendingMgr::IsExclusive() {
    return Read().g_bExclusive;
}

const std::string& OnDemandRendingMgr::ExclusiveName() {
    return Read().g_strExclusiveName;
}

IOnDemandRending* OnDemandRendingMgr::Strategy() {
    return Read()._OnDemandRendingMgr.get();
}

}  // namespace Qor
