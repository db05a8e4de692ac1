/*
 * Holds the state shared by renderers (material slots, local bounds, visibility) and the mesh and
 * skinned variants that differ in where their bounds come from. Materials are shared until
 * material() or materials() is called, which replaces a slot with a private copy and flags it in
 * ownCopy_, a list parallel to the slots. Skinned renderers use the bones set on them or else look
 * them up by name under the root bone and cache the result. SetVisible passes each change of
 * visibility on to the object's other enabled behaviours.
 */
#include "host/render/Renderer.h"

#include <algorithm>
#include <array>

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Mesh.h"
#include "host/render/RenderPass.h"

namespace Host {

const TypeRegistration Renderer::reflection_ = RegisterType<Renderer>("Host.Renderer")
                                                   .Base<Behaviour>()
                                                   .Module("Host")
                                                   .Field("materials", &Renderer::materials_)
                                                   .Field("sortingOrder", &Renderer::sortingOrder_);
const TypeRegistration SkinnedMeshRenderer::reflection_ = RegisterType<SkinnedMeshRenderer>("Host.SkinnedMeshRenderer")
                                                              .Base<Renderer>()
                                                              .Module("Host")
                                                              .Field("rootBone", &SkinnedMeshRenderer::rootBone_);
namespace {
const TypeRegistration kMeshRenderer = RegisterType<MeshRenderer>("Host.MeshRenderer").Base<Renderer>().Module("Host");
}  // namespace

Renderer::~Renderer() = default;
MeshRenderer::~MeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void Renderer::Awake() {
    RenderPass::Attach();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    if (materials_.empty() || !IsAlive(materials_.front().get())) return nullptr;
    return materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // An empty list gets its first slot here, so front() is valid below; further slots and their
    // flags are left as they are.
    if (materials_.empty()) materials_.resize(1);
    materials_.front() = std::move(material);
    ownCopy_.resize(materials_.size(), false);
    ownCopy_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownCopy_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    // materials_ is also a registered field and can be filled without its flags, so the flags are
    // brought to the same length first; added ones are false, meaning still shared.
    ownCopy_.resize(materials_.size(), false);
    // A reference to the slot itself: assigning the copy to it below makes sharedMaterial() and
    // later calls return that copy.
    std::shared_ptr<Material>& m = materials_[slot];
    if (!IsAlive(m.get())) return nullptr;
    if (!ownCopy_[slot]) {
        auto copy = std::make_shared<Material>(*m);
        copy->SetName(m->name() + " (Instance)");
        m = std::move(copy);
        ownCopy_[slot] = true;
    }
    return m;
}

std::shared_ptr<Material> Renderer::material() {
    return materials_.empty() ? nullptr : OwnCopy(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Must follow SetSharedMaterial, which makes sure the slot exists but clears its flag. With
    // the flag set, material() returns this very object instead of copying it.
    ownCopy_.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    // An empty or destroyed slot gives a null entry, so indices in the result match the slots.
    for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

Bounds Renderer::WorldBoundsOf(const Transform& space, const Bounds& local) {
    const Vector3 lo = local.min(), hi = local.max();
    const Transform* t = &space;
    // Starts as a zero-size box on the first corner, so that no point outside the transformed box
    // is taken in.
    Bounds out(t->TransformPoint(lo), Vector3::zero());
    // The bits of i pick the other seven corners: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
    // All eight are needed because a rotation can make any of them the outermost.
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(t->TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return out;
}

Bounds Renderer::bounds() const {
    return WorldBoundsOf(*transform(), localBounds_);
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> mesh = filter ? filter->sharedMesh() : nullptr;
    return WorldBoundsOf(*transform(), mesh ? mesh->bounds() : localBounds());
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::sharedMesh() const {
    return mesh_ && IsAlive(mesh_.get()) ? mesh_ : nullptr;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // The bounds are copied at this moment, so a later change to the mesh's bounds does not reach
    // the local bounds until they are set again. Setting no mesh keeps the previous local bounds.
    if (mesh_) SetLocalBounds(mesh_->bounds());
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(bones_.size());
    // Destroyed bones stay in the list as null, because dropping them would shift the positions of
    // those after them.
    for (const Ref<Transform>& b : bones_) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    bones_.clear();
    for (Transform* b : bones) bones_.emplace_back(b);
}

namespace {

// Searches depth first, starting with t itself, so among objects of the same name the first one
// met in child order wins.
Transform* Named(Transform* t, const std::string& name, int depth) {
    if (t->gameObject()->name() == name) return t;
    // A runaway hierarchy is searched no deeper than any rig goes.
    if (depth > 256) return nullptr;
    for (Transform* child : t->children())
        if (Transform* found = Named(child, name, depth + 1)) return found;
    return nullptr;
}

}  // namespace

// Bones set explicitly take precedence over the search by name. The returned reference is to a
// member, which a later call may refill.
const std::vector<Ref<Transform>>& SkinnedMeshRenderer::DrawnBones() const {
    if (!bones_.empty()) return bones_;
    const std::shared_ptr<Mesh> mesh = sharedMesh();
    Transform* root = rootBone_.Get();
    if (!mesh || !root) {
        found_.clear();
        foundFor_ = nullptr;
        return found_;
    }
    // Looked for again while one is missing (made later, or destroyed).
    const bool missing = std::any_of(found_.begin(), found_.end(), [](const Ref<Transform>& b) { return !b.Get(); });
    // The cache holds for one mesh, one version of it and one root; a change in any of them
    // repeats the search. A name that is not found keeps a null in its place, so indices still
    // follow boneNames(), and causes a new search on every call until it turns up.
    if (missing || foundFor_ != mesh.get() || foundVersion_ != mesh->version() || foundUnder_ != root) {
        found_.clear();
        for (const std::string& name : mesh->boneNames()) found_.emplace_back(Named(root, name, 0));
        foundFor_ = mesh.get();
        foundVersion_ = mesh->version();
        foundUnder_ = root;
    }
    return found_;
}

int SkinnedMeshRenderer::boneCount() const {
    return static_cast<int>(DrawnBones().size());
}

Transform* SkinnedMeshRenderer::bone(int i) const {
    const std::vector<Ref<Transform>>& bones = DrawnBones();
    return i >= 0 && i < static_cast<int>(bones.size()) ? bones[static_cast<std::size_t>(i)].Get() : nullptr;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* bone = rootBone_.Get();
    return WorldBoundsOf(bone ? *bone : *transform(), localBounds());
}

void Renderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Set before the callbacks run, so a behaviour that asks isVisible() inside one reads the new
    // value.
    visible_ = visible;
    // The targets are gathered as Refs before any callback runs, since a callback may destroy
    // behaviours or change the component list; those gone by their turn are skipped below.
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : gameObject()->GetComponents<Behaviour>())
        if (b != this && b->enabled()) targets.emplace_back(b);
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        try {
            if (visible)
                b->OnBecameVisible();
            else
                b->OnBecameInvisible();
        } catch (const std::exception& e) {
            // A behaviour that throws is logged and the remaining ones are still told.
            Log::Exception(e);
        }
    }
}

}  // namespace Host
