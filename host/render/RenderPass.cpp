#include "host/render/RenderPass.h"

#include <utility>
#include <vector>

#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Frustum.h"
#include "host/render/RenderSettings.h"
#include "host/render/Renderer.h"

namespace Host {

namespace {
EngineLocal<RenderPass> g_pass;
// Drawing happens after every LateUpdate hook and before routines waiting for the frame's end.
constexpr int kRenderOrder = HookOrder::Routines - 100;
}  // namespace

struct RenderPass::Scratch {
    struct View {
        Frustum frustum;
        int mask;
    };
    std::vector<View> views;
    std::vector<Camera*> cameras;
    std::vector<Renderer*> found;
    std::vector<Ref<Renderer>> renderers;
};

RenderPass::RenderPass(EngineContext& engine) : scratch_(std::make_unique<Scratch>()) {
    engine.loop().AddHook(LoopPhase::EndOfFrame, kRenderOrder, [this] { Run(); });
}

RenderPass::~RenderPass() = default;

void RenderPass::Attach() {
    g_pass.Get();
}

void RenderPass::Run() {
    if (!RenderSettings::WillCurrentFrameRender()) return;
    World* world = World::Current();
    if (!world) return;
    // The kept lists are taken for the pass and given back after it, so that a pass started from
    // inside a visibility callback works on lists of its own.
    Scratch lists = std::move(*scratch_);
    std::vector<Scratch::View>& views = lists.views;
    views.clear();
    Camera::allCameras(lists.cameras);
    for (Camera* c : lists.cameras) views.push_back({Frustum::Of(*c), c->cullingMask()});

    // Visibility callbacks may destroy objects, so the list is held through handles.
    std::vector<Ref<Renderer>>& renderers = lists.renderers;
    world->FindObjectsOfType(lists.found, true);
    renderers.assign(lists.found.begin(), lists.found.end());
    for (const Ref<Renderer>& ref : renderers) {
        Renderer* r = ref.Get();
        if (!r) continue;
        const bool drawn = r->isActiveAndEnabled();
        if (drawn) r->PrepareFrame();
        bool visible = false;
        if (drawn) {
            const Bounds box = r->bounds();
            const int layerBit = 1 << r->gameObject()->layer();
            for (const Scratch::View& v : views)
                if ((v.mask & layerBit) != 0 && v.frustum.Intersects(box)) {
                    visible = true;
                    break;
                }
        }
        r->SetVisible(visible);
    }
    // No handle outlives the frame.
    renderers.clear();
    *scratch_ = std::move(lists);
}

}  // namespace Host
