// Host::Graphic: the base of what a canvas shows (images, raw images, texts): a colour, a
// material, whether pointer raycasts may hit it, whether it is culled, and the mesh its canvas
// has it build. Setters mark the vertices or the material dirty; the canvas update
// (CanvasUpdateRegistry) then fills a VertexHelper through OnPopulateMesh, lets the mesh effects
// on the object change it, and keeps the result. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "host/base/Color.h"
#include "host/base/Event.h"
#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/CanvasUpdateRegistry.h"
#include "host/ui/RectTransform.h"
#include "host/ui/VertexHelper.h"

namespace Host {

class Camera;
class Canvas;
class Material;

class Graphic : public Behaviour, public ICanvasElement, public IRectTransformDimensionsChangeHandler {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    Color color() const { return color_; }
    void SetColor(Color c);
    // False: pointer raycasts pass through this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The shared material of UI graphics that set none ("Default UI Material", shader
    // "UI/Default"), one per host.
    static std::shared_ptr<Material> defaultGraphicMaterial();
    virtual std::shared_ptr<Material> defaultMaterial() const { return defaultGraphicMaterial(); }
    // The graphic's own material, or the default one while it has none.
    virtual std::shared_ptr<Material> material() const;
    virtual void SetMaterial(std::shared_ptr<Material> m);
    // The material the canvas draws with (no material modifiers in this host).
    virtual std::shared_ptr<Material> materialForRendering() const { return material(); }
    // The own material as set (none while the default one is used).
    const std::shared_ptr<Material>& ownMaterial() const { return material_; }

    // A culled graphic keeps its mesh and state but is not drawn.
    bool cull() const { return cull_; }
    void SetCull(bool v) { cull_ = v; }

    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // The colour's alpha times the alpha groups above.
    float EffectiveAlpha() const;

    // True when a pointer at `screenPoint`, seen through `eventCamera` (null for overlay), hits
    // this graphic: inside its rectangle and not under a group that lets pointers through.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    // Queue a rebuild of the mesh, the material or both with the next canvas update; the
    // callbacks hear every marking.
    void SetAllDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    ListenerId RegisterDirtyVerticesCallback(std::function<void()> action) {
        return onDirtyVertices_.Add(std::move(action));
    }
    void UnregisterDirtyVerticesCallback(ListenerId id) { onDirtyVertices_.Remove(id); }
    ListenerId RegisterDirtyMaterialCallback(std::function<void()> action) {
        return onDirtyMaterial_.Add(std::move(action));
    }
    void UnregisterDirtyMaterialCallback(ListenerId id) { onDirtyMaterial_.Remove(id); }
    bool verticesDirty() const { return vertsDirty_; }
    bool materialDirty() const { return materialDirty_; }

    // The canvas update: the mesh and the material that were marked dirty are rebuilt.
    void Rebuild(CanvasUpdate executing) override;
    // The mesh as last built.
    const UIMesh& mesh() const { return mesh_; }

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fills the mesh: by default one quad over the rectangle in the graphic's colour, its
    // corners bottom-left, top-left, top-right, bottom-right.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Adds the quad of `r` with the matching corners of `uv`, in that corner order.
    static void AddQuad(VertexHelper& vh, Rect r, Color32 c, Rect uv);
    // Builds the mesh: OnPopulateMesh, then every enabled mesh modifier on the object in order.
    virtual void UpdateGeometry();
    virtual void UpdateMaterial() {}

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    bool cull_ = false;
    bool vertsDirty_ = false;
    bool materialDirty_ = false;
    std::shared_ptr<Material> material_;
    UIMesh mesh_;
    Event<> onDirtyVertices_;
    Event<> onDirtyMaterial_;
};

}  // namespace Host
