/*
 * Draws the geometry record given to the graphic as quads with the pack's texture. At the late
 * pre-render stage Rebuild flushes the manager and then updates the geometry, which runs
 * OnPopulateMesh over the record four corners at a time. A record comes from the pool, belongs to
 * the graphic once set, and goes back when the graphic is destroyed.
 */
#include "core/Runtime/UI/QorSpriteGraphic.h"

#include <algorithm>

#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/Pool.h"
#include "core/Runtime/UI/QorSpriteAsset.h"
#include "core/Runtime/UI/QorTextManager.h"

namespace Qor::UI {

const Host::TypeRegistration QorSpriteGraphic::reflection_ =
    Host::RegisterType<QorSpriteGraphic>("Qor.UI.QorSpriteGraphic").Base<Host::Graphic>();

MeshInfo* MeshInfo::Get() {
    MeshInfo* info = Utility::Pool<MeshInfo>::Get();
    // Also supplies the lists, since Release puts records back without them.
    info->Clear();
    return info;
}

void MeshInfo::Clear() {
    if (!vertices) vertices = Utility::ListPool<Host::Vector3>::Get();
    if (!uvs) uvs = Utility::ListPool<Host::Vector2>::Get();
    if (!colors) colors = Utility::ListPool<Host::Color>::Get();
    if (!triangles) triangles = Utility::ListPool<int>::Get();
    vertices->clear();
    uvs->clear();
    colors->clear();
    triangles->clear();
}

void MeshInfo::Release() {
    Utility::ListPool<Host::Vector3>::Release(vertices);
    Utility::ListPool<Host::Vector2>::Release(uvs);
    Utility::ListPool<Host::Color>::Release(colors);
    Utility::ListPool<int>::Release(triangles);
    // A pooled record must not keep these pointers: Clear would take them as present and share
    // lists that may already serve someone else.
    vertices = nullptr;
    uvs = nullptr;
    colors = nullptr;
    triangles = nullptr;
    // Has to be last, as the record may be handed out again from here on.
    Utility::Pool<MeshInfo>::Release(this);
}

int QorSpriteGraphic::ID() const {
    return MQorSpriteAsset ? MQorSpriteAsset->id : 0;
}

void QorSpriteGraphic::SetMeshInfo(MeshInfo* value) {
    if (value) {
        m_MeshInfo = value;
    } else if (m_MeshInfo) {
        m_MeshInfo->Clear();
    }
}

std::shared_ptr<Host::Texture> QorSpriteGraphic::mainTexture() const {
    if (MQorSpriteAsset)
        if (auto texture = MQorSpriteAsset->TexSource()) return texture;
    return Host::Texture2D::whiteTexture();
}

void QorSpriteGraphic::Rebuild(Host::CanvasUpdate executing) {
    Host::Graphic::Rebuild(executing);
    // At other stages, or while culled or inactive, only the base rebuild runs.
    if (cull() || !isActiveAndEnabled() || executing != Host::CanvasUpdate::LatePreRender) return;
    // The texts handed their sprites over in the pre-render stage.
    if (QorTextManager* manager = GetComponentInParent<QorTextManager>()) manager->FlushRenderIndices();
    // The base rebuild may have built the mesh before the flush, so it is built once more after
    // it.
    UpdateGeometry();
}

void QorSpriteGraphic::OnPopulateMesh(Host::VertexHelper& vh) {
    // Clearing before the early return makes a graphic without a record draw nothing.
    vh.Clear();
    if (!m_MeshInfo || !m_MeshInfo->vertices) return;
    const std::vector<Host::Vector3>& vertices = *m_MeshInfo->vertices;
    const std::vector<Host::Vector2>& uvs = *m_MeshInfo->uvs;
    const std::vector<Host::Color>& colors = *m_MeshInfo->colors;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Host::UIVertex& v = m_TempVerts[i % 4];
        v.position = vertices[i];
        const Host::Vector2 uv = i < uvs.size() ? uvs[i] : Host::Vector2{};
        v.uv0 = Host::Vector4{uv.x, uv.y, 0.0f, 0.0f};
        // The sprites keep their own colours and take the text's transparency.
        const float alpha = i < colors.size() ? colors[i].a : 1.0f;
        // The clamp comes before the narrowing to a byte: alpha 0.5 gives 127, while 1.2 gives 306
        // and is held at 255 instead of wrapping. A missing colour counts as opaque.
        v.color = Host::Color32(255, 255, 255,
                                static_cast<std::uint8_t>(std::clamp(static_cast<int>(alpha * 255.0f), 0, 255)));
        // A quad goes out at each fourth corner, so a trailing incomplete group is dropped: 10
        // corners make 2 quads.
        if (i % 4 == 3) vh.AddUIVertexQuad(m_TempVerts);
    }
}

void QorSpriteGraphic::OnDestroy() {
    Host::Graphic::OnDestroy();
    if (m_MeshInfo) {
        m_MeshInfo->Release();
        m_MeshInfo = nullptr;
    }
}

}  // namespace Qor::UI
