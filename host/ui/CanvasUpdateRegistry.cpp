#include "host/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <vector>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Object.h"

namespace Host {

namespace {

// After the components' LateUpdate (content moved, layout groups placed) and the camera rigs.
constexpr int kCanvasUpdateOrder = 500;

struct Queues {
    explicit Queues(EngineContext& engine) {
        engine.loop().AddHook(LoopPhase::LateUpdate, kCanvasUpdateOrder, [] { CanvasUpdateRegistry::PerformUpdate(); });
    }
    std::vector<Ref<ICanvasElement>> layout;
    std::vector<Ref<ICanvasElement>> graphics;
    // The lists the last update ran, empty, kept so that queueing and running allocate nothing
    // once they have grown.
    std::vector<Ref<ICanvasElement>> ranLayout;
    std::vector<Ref<ICanvasElement>> ranGraphics;
    bool rebuildingLayout = false;
    bool rebuildingGraphics = false;
};
EngineLocal<Queues> g_queues;

bool Enqueue(std::vector<Ref<ICanvasElement>>& queue, ICanvasElement* element) {
    if (!element) return false;
    for (const auto& r : queue)
        if (r.Get() == element) return true;
    Ref<ICanvasElement> ref(element);
    if (!ref) return false;  // not a live host object
    queue.push_back(ref);
    return true;
}

// Takes what `queue` holds, leaving it the room of `spare` (which is emptied).
std::vector<Ref<ICanvasElement>> TakeQueue(std::vector<Ref<ICanvasElement>>& queue,
                                           std::vector<Ref<ICanvasElement>>& spare) {
    std::vector<Ref<ICanvasElement>> taken = std::move(spare);
    taken.clear();
    taken.swap(queue);
    return taken;
}

// Runs `step` on every live element, catching what one throws so the others still rebuild.
template <typename Fn>
void Each(const std::vector<Ref<ICanvasElement>>& queue, Fn&& step) {
    for (const auto& r : queue) {
        if (ICanvasElement* e = r.Get()) {
            try {
                step(*e);
            } catch (const std::exception& ex) {
                Log::Exception(ex);
            }
        }
    }
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    Queues* q = g_queues.Get();
    if (!q || q->rebuildingLayout) return false;
    return Enqueue(q->layout, element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    Queues* q = g_queues.Get();
    if (!q || q->rebuildingGraphics) return false;
    return Enqueue(q->graphics, element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
    Queues* q = g_queues.Peek();
    if (!q || q->rebuildingLayout || q->rebuildingGraphics) return;
    const auto same = [element](const Ref<ICanvasElement>& r) { return !r || r.Get() == element; };
    std::erase_if(q->layout, same);
    std::erase_if(q->graphics, same);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() {
    const Queues* q = g_queues.Peek();
    return q && q->rebuildingLayout;
}

bool CanvasUpdateRegistry::IsRebuildingGraphics() {
    const Queues* q = g_queues.Peek();
    return q && q->rebuildingGraphics;
}

void CanvasUpdateRegistry::PerformUpdate() {
    Queues* q = g_queues.Get();
    if (!q) return;
    // The layout pass may queue graphics (sizes changed); graphics wait for the next frame's
    // layout pass when they change layout.
    std::vector<Ref<ICanvasElement>> layout = TakeQueue(q->layout, q->ranLayout);
    q->rebuildingLayout = true;
    for (CanvasUpdate step : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
        Each(layout, [step](ICanvasElement& e) { e.Rebuild(step); });
    Each(layout, [](ICanvasElement& e) { e.LayoutComplete(); });
    q->rebuildingLayout = false;
    layout.clear();
    q->ranLayout = std::move(layout);

    std::vector<Ref<ICanvasElement>> graphics = TakeQueue(q->graphics, q->ranGraphics);
    q->rebuildingGraphics = true;
    for (CanvasUpdate step : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        Each(graphics, [step](ICanvasElement& e) { e.Rebuild(step); });
    Each(graphics, [](ICanvasElement& e) { e.GraphicUpdateComplete(); });
    q->rebuildingGraphics = false;
    graphics.clear();
    q->ranGraphics = std::move(graphics);
}

}  // namespace Host
