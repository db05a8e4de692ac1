#include "host/render/RenderPass.h"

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

RenderPass::RenderPass(EngineContext& engine) {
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
    struct View {
        Frustum frustum;
        int mask;
    };
    std::vector<View> views;
    for (Camera* c : Camera::allCameras()) views.push_back({Frustum::Of(*c), c->cullingMask()});

    // Visibility callbacks may destroy objects, so the list is held through handles.
    std::vector<Ref<Renderer>> renderers;
    for (Renderer* r : world->FindObjectsOfType<Renderer>(true)) renderers.emplace_back(r);
    for (const Ref<Renderer>& ref : renderers) {
        Renderer* r = ref.Get();
        if (!r) continue;
        const bool drawn = r->isActiveAndEnabled();
        if (drawn) r->PrepareFrame();
        bool visible = false;
        if (drawn) {
            const Bounds box = r->bounds();
            const int layerBit = 1 << r->gameObject()->layer();
            for (const View& v : views)
                if ((v.mask & layerBit) != 0 && v.frustum.Intersects(box)) {
                    visible = true;
                    break;
                }
        }
        r->SetVisible(visible);
    }
}

}  // namespace Host
