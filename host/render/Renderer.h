// Host::Renderer: the base of the components that draw an object: enabled flag, shared and own
// materials, per-renderer property overrides, world bounds and visibility (with the callbacks to
// the object's behaviours when it changes). Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Bounds.h"
#include "host/render/Material.h"
#include "host/render/MaterialPropertyBlock.h"
#include "host/render/Mesh.h"

namespace Host {

class RenderPass;

// Headless, a renderer counts as visible while it is enabled on an active object and its world
// bounds touch the view of any enabled camera whose culling mask takes its layer. That is decided
// once per drawn frame after the LateUpdate phase (RenderPass); a change calls OnBecameVisible or
// OnBecameInvisible on the object's enabled behaviours.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    ~Renderer() override;
    bool IsScript() const override { return false; }

    // The first material slot as shared with other renderers; none when empty or destroyed.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of the first material: made from the shared one on first use
    // (named "<name> (Instance)") and kept in the slot from then on. None when the slot is empty.
    std::shared_ptr<Material> material();
    // Makes `material` this renderer's own first material.
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every slot, made as material() makes them.
    std::vector<std::shared_ptr<Material>> materials();

    // Per-renderer overrides. Setting an empty block removes them.
    bool HasPropertyBlock() const { return !overrides_.isEmpty(); }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = overrides_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { overrides_ = block; }

    // The box around what it draws, in world space.
    virtual Bounds bounds() const;
    // The box in the object's own space that bounds() transforms (a unit cube unless set).
    Bounds localBounds() const { return localBounds_; }
    void SetLocalBounds(Bounds b) { localBounds_ = b; }

    // As of the last drawn frame.
    bool isVisible() const { return visible_; }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    void Awake() override;
    // Runs each drawn frame before visibility is decided (trails record their points here).
    virtual void PrepareFrame() {}
    // The world box of a box given in the space of `space`.
    static Bounds WorldBoundsOf(const Transform& space, const Bounds& local);

private:
    friend class RenderPass;
    HOST_REFLECTED;
    void SetVisible(bool visible);
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;
    MaterialPropertyBlock overrides_;
    Bounds localBounds_{Vector3::zero(), Vector3::one()};
    int sortingOrder_ = 0;
    bool visible_ = false;
};

// A renderer of the mesh of the object's MeshFilter; the mesh's bounds are its local bounds when
// there is one (else the local bounds set on it).
class MeshRenderer : public Renderer {
public:
    ~MeshRenderer() override;
    Bounds bounds() const override;
};

// A renderer of a mesh deformed by bones: each vertex follows the bones its weights name, as
// they stand now against their bind poses; without bones or weights the mesh is drawn where the
// renderer's object is. Its local bounds are in the root bone's space when one is set.
class SkinnedMeshRenderer : public Renderer {
public:
    ~SkinnedMeshRenderer() override;
    Transform* rootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* bone) { rootBone_.Reset(bone); }
    Bounds bounds() const override;

    // None once destroyed. Setting a mesh takes its bounds as the local bounds.
    std::shared_ptr<Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The bones the mesh's weights index, in the order of its bind poses (a destroyed one: none).
    std::vector<Transform*> bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    // The bones it is drawn with: those set, else, with a root bone and a mesh that names its
    // bones, the root bone and the objects below it of those names (a name not found: none).
    int boneCount() const;
    Transform* bone(int i) const;

private:
    HOST_REFLECTED;
    const std::vector<Ref<Transform>>& DrawnBones() const;

    Ref<Transform> rootBone_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    // The bones found by name, and what they were found for.
    mutable std::vector<Ref<Transform>> found_;
    mutable const Mesh* foundFor_ = nullptr;
    mutable std::uint64_t foundVersion_ = 0;
    mutable const Transform* foundUnder_ = nullptr;
};

}  // namespace Host
