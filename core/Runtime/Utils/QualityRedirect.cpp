#include "core/Runtime/Utils/QualityRedirect.h"

#include <optional>

#include "core/Runtime/Utils/IGameQualityChangeHandler.h"
#include "host/loop/EngineLocal.h"

namespace Qor::LOD {

namespace {
struct RedirectRun {
    explicit RedirectRun(Host::EngineContext&) {}
    Host::Event<GameQuality::RenderQuality, GameQuality::RenderQuality> m_QualityChanged;
    std::optional<GameQuality::RenderQuality> m_RedirectQuality;
    GameQuality::HandlerSet m_QualityChangeHandlers;
};
Host::EngineLocal<RedirectRun> g_run;
}  // namespace

Host::Event<GameQuality::RenderQuality, GameQuality::RenderQuality>& QualityRedirect::QualityChanged() {
    RedirectRun* run = g_run.Get();
    return run ? run->m_QualityChanged : GameQuality::DetachedEvent();
}

GameQuality::RenderQuality QualityRedirect::RenderQuality() {
    const RedirectRun* run = g_run.Peek();
    return run && run->m_RedirectQuality ? *run->m_RedirectQuality : GameQuality::Quality();
}

void QualityRedirect::SetRenderQuality(GameQuality::RenderQuality value) {
    RedirectRun* run = g_run.Get();
    if (!run) return;
    const GameQuality::RenderQuality from = RenderQuality();
    if (value == from) return;
    run->m_RedirectQuality = value;
    run->m_QualityChanged.Raise(from, value);
    GameQuality::NotifyHandlers(run->m_QualityChangeHandlers, from, value);
}

void QualityRedirect::RegisterQualityChangeHandler(IGameQualityChangeHandler* handler) {
    RedirectRun* run = g_run.Get();
    if (run && handler) run->m_QualityChangeHandlers.AddUnique(handler);
}

void QualityRedirect::UnregisterQualityChangeHandler(IGameQualityChangeHandler* handler) {
    if (RedirectRun* run = g_run.Peek()) run->m_QualityChangeHandlers.Remove(handler);
}

}  // namespace Qor::LOD
