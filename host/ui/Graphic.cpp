#include "host/ui/Graphic.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "host/base/ScratchLists.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/render/Material.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "host/ui/SelectHandlers.h"

namespace Host {

namespace {
std::shared_ptr<Material> MakeDefaultMaterial() {
    auto m = std::make_shared<Material>("UI/Default");
    m->SetName("Default UI Material");
    return m;
}
struct DefaultMaterial {
    explicit DefaultMaterial(EngineContext&) : material(MakeDefaultMaterial()) {}
    std::shared_ptr<Material> material;
};
EngineLocal<DefaultMaterial> g_defaultMaterial;

// Whether components of `c`'s type are a T, found once per type: a rebuild asks it of every
// component around the graphic, where a cast each time would cost more than the rest of a small
// mesh.
template <typename T>
bool IsA(const Component& c) {
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const auto [entry, added] = known.try_emplace(&typeid(c), false);
    if (added) entry->second = dynamic_cast<const T*>(&c) != nullptr;
    return entry->second;
}

bool HasMeshModifier(const GameObject& go) {
    return std::any_of(go.components().begin(), go.components().end(),
                       [](const std::unique_ptr<Component>& c) { return c && IsA<IMeshModifier>(*c); });
}

// The first live canvas on `go`, as GetComponent<Canvas>() finds it.
Canvas* FirstCanvas(const GameObject& go) {
    for (const std::unique_ptr<Component>& c : go.components())
        if (c && IsA<Canvas>(*c) && !c->IsDestroyed()) return static_cast<Canvas*>(c.get());
    return nullptr;
}

// The raycast filters on one object while they are asked; a filter may add components.
thread_local ScratchLists<ICanvasRaycastFilter*> filterLists;
}  // namespace

void Graphic::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

std::shared_ptr<Material> Graphic::defaultGraphicMaterial() {
    DefaultMaterial* d = g_defaultMaterial.Get();
    if (!d) return nullptr;
    if (!IsAlive(d->material.get())) d->material = MakeDefaultMaterial();  // made again once destroyed
    return d->material;
}

std::shared_ptr<Material> Graphic::material() const {
    return material_ && IsAlive(material_.get()) ? material_ : defaultMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    if (m == material_) return;
    material_ = std::move(m);
    SetMaterialDirty();
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
    if (!isActiveAndEnabled()) return;
    vertsDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    onDirtyVertices_.Raise();
}

void Graphic::SetMaterialDirty() {
    if (!isActiveAndEnabled()) return;
    materialDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    onDirtyMaterial_.Raise();
}

void Graphic::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PreRender || !isActiveAndEnabled()) return;
    if (vertsDirty_) {
        UpdateGeometry();
        vertsDirty_ = false;
    }
    if (materialDirty_) {
        UpdateMaterial();
        materialDirty_ = false;
    }
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (const RectTransform* rt = rectTransform()) AddQuad(vh, rt->rect(), Color32(color_), {0, 0, 1, 1});
}

void Graphic::AddQuad(VertexHelper& vh, Rect r, Color32 c, Rect uv) {
    const int start = vh.currentVertCount();
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, Vector2{uv.xMin(), uv.yMin()});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, Vector2{uv.xMin(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, Vector2{uv.xMax(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, Vector2{uv.xMax(), uv.yMin()});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

void Graphic::UpdateGeometry() {
    // The helper fills the mesh's own buffers, whose room is kept from rebuild to rebuild, and
    // hands them back built (emptied when a step throws). A rebuild started inside another (a
    // font rebuilt while a mesh is filled) has a helper of its own.
    VertexHelper vh;
    vh.Swap(mesh_);
    vh.Clear();
    try {
        const RectTransform* rt = rectTransform();
        if (rt && rt->rect().width >= 0.0f && rt->rect().height >= 0.0f) OnPopulateMesh(vh);
        if (HasMeshModifier(*gameObject()))
            for (Behaviour* b : GetComponents<Behaviour>())
                if (auto* modifier = dynamic_cast<IMeshModifier*>(b); modifier && b->isActiveAndEnabled())
                    modifier->ModifyMesh(vh);
    } catch (...) {
        vh.Clear();
        vh.Swap(mesh_);
        throw;
    }
    vh.Swap(mesh_);
}

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        Canvas* first = FirstCanvas(*t->gameObject());
        if (!first) continue;
        if (first->enabled()) return first;
        // A disabled canvas with another beside it (rare): the first enabled one.
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

float Graphic::EffectiveAlpha() const {
    return color_.a * CanvasGroup::AlphaOf(gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !isActiveAndEnabled()) return false;
    if (!CanvasGroup::BlocksRaycastsAt(gameObject())) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera)) return false;
    // Raycast filters on this object and above it, up to the canvas, may let the pointer through.
    ScratchLists<ICanvasRaycastFilter*>::Lease filters(filterLists);
    for (const Transform* t = transform(); t; t = t->parent()) {
        filters->clear();
        t->gameObject()->GetComponents(*filters);
        for (const ICanvasRaycastFilter* filter : *filters) {
            const auto* b = dynamic_cast<const Behaviour*>(filter);
            if (b && b->isActiveAndEnabled() && !filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return true;
}

}  // namespace Host
