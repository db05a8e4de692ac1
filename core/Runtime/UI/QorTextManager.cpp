/*
 * Collects the sprite quads of many texts and merges them into one mesh per pack. UpdateTextInfo
 * stores or withdraws a text's record and notes the pack id in m_RenderIndices; a later flush
 * hands each noted pack to Rebuild, which joins its records and gives the result to the graphic.
 * The per-text records are held in m_GraphicMeshes and go back through Release when withdrawn or
 * when the manager is destroyed. The sprite registry is separate from this flow and is shared by
 * all managers of a running host.
 */
#include "core/Runtime/UI/QorTextManager.h"

#include <algorithm>

#include "common/Runtime/Utils/Pool.h"
#include "core/Runtime/UI/QorSpriteAsset.h"
#include "core/Runtime/UI/Utility.h"
#include "host/loop/EngineLocal.h"
#include "host/ui/CanvasUpdateRegistry.h"

namespace Qor::UI {

namespace {

struct Registry {
    explicit Registry(Host::EngineContext&) {}
    std::unordered_map<int, QorTextManager::SpriteGroups> packs;
};
Host::EngineLocal<Registry> g_registry;

}  // namespace

const Host::TypeRegistration QorTextManager::reflection_ =
    Host::RegisterType<QorTextManager>("Qor.UI.QorTextManager").Base<Host::Behaviour>();

std::unordered_map<int, QorTextManager::SpriteGroups>& QorTextManager::IndexSpriteInfo() {
    // Outside a running host (no player) there is one registry that nothing keeps.
    static std::unordered_map<int, SpriteGroups> none;
    Registry* r = g_registry.Get();
    return r ? r->packs : none;
}

// Running it again adds only packs whose id is still unknown. Within a pack the first group with
// sprites wins its Tag: an empty group is skipped and does not block a later one of the same Tag.
// The registry stores its own copy of each group.
void QorTextManager::Initialize() {
    auto& registry = IndexSpriteInfo();
    for (const Host::Ref<QorSpriteGraphic>& ref : m_spriteGraphics) {
        const QorSpriteGraphic* graphic = ref.Get();
        if (!graphic || !graphic->MQorSpriteAsset) continue;
        const QorSpriteAsset& pack = *graphic->MQorSpriteAsset;
        if (registry.contains(pack.id)) continue;
        SpriteGroups groups;
        for (const SpriteInforGroup& group : pack.listSpriteGroup)
            if (!groups.contains(group.Tag) && !group.ListSpriteInfor.empty()) groups.emplace(group.Tag, group);
        registry.emplace(pack.id, std::move(groups));
    }
}

// Entries whose graphic or asset is gone are passed over. On failure the output pointer is set to
// null, so a value the caller had there does not survive.
bool QorTextManager::TryGetSpriteGraphic(int id, QorSpriteGraphic*& graphic) const {
    for (const Host::Ref<QorSpriteGraphic>& ref : m_spriteGraphics) {
        QorSpriteGraphic* g = ref.Get();
        if (g && g->MQorSpriteAsset && g->MQorSpriteAsset->id == id) {
            graphic = g;
            return true;
        }
    }
    graphic = nullptr;
    return false;
}

// Entries are passed on as they are, so the callback has to cope with a null graphic.
void QorTextManager::IterateAllSpriteGraphic(const std::function<void(QorSpriteGraphic*)>& cb) const {
    if (!cb) return;
    for (const Host::Ref<QorSpriteGraphic>& ref : m_spriteGraphics) cb(ref.Get());
}

// A null list withdraws the text's record, while an empty list keeps a record without quads. When
// no graphic draws the pack nothing is stored, though the id is still noted. In the withdrawing
// branch textComponent serves only as a map key and is not dereferenced.
void QorTextManager::UpdateTextInfo(const Host::Graphic* textComponent, int id,
                                    const std::vector<SpriteTagInfo*>* spriteTags) {
    if (spriteTags) {
        QorSpriteGraphic* graphic = nullptr;
        if (TryGetSpriteGraphic(id, graphic)) {
            // Both maps create missing entries, so a first use yields a null pointer that is
            // filled here; later calls clear and refill the same record.
            MeshInfo*& info = m_GraphicMeshes[id][textComponent];
            if (!info) info = MeshInfo::Get();
            info->Clear();
            const Host::Color color = textComponent->color();
            // Corners arrive in world space, but the merged mesh belongs to the graphic, so they
            // are converted to its local space. Each corner gets one color, keeping vertices and
            // colors the same length.
            const Utility::PointMap toLocal = Utility::PointMap::ToLocal(*graphic->transform());
            for (const SpriteTagInfo* tag : *spriteTags) {
                for (const Host::Vector3& corner : tag->positions) {
                    info->vertices->push_back(toLocal(corner));
                    info->colors->push_back(color);
                }
                info->uvs->insert(info->uvs->end(), tag->uvs.begin(), tag->uvs.end());
            }
        }
    } else if (auto pack = m_GraphicMeshes.find(id); pack != m_GraphicMeshes.end()) {
        if (auto entry = pack->second.find(textComponent); entry != pack->second.end()) {
            entry->second->Release();
            pack->second.erase(entry);
        }
    }
    // Each id is noted once, so several texts changing the same pack cause one merge per flush.
    if (std::find(m_RenderIndices.begin(), m_RenderIndices.end(), id) == m_RenderIndices.end())
        m_RenderIndices.push_back(id);
}

// Vertices, uvs and colors are appended record by record in the same order, so their indices stay
// matched. The order of the texts follows an unordered map and must not be relied on.
void QorTextManager::Rebuild(QorSpriteGraphic& graphic) {
    const auto pack = m_GraphicMeshes.find(graphic.ID());
    if (pack != m_GraphicMeshes.end() && !pack->second.empty()) {
        MeshInfo* merged = MeshInfo::Get();
        for (const auto& [text, info] : pack->second) {
            merged->vertices->insert(merged->vertices->end(), info->vertices->begin(), info->vertices->end());
            merged->uvs->insert(merged->uvs->end(), info->uvs->begin(), info->uvs->end());
            merged->colors->insert(merged->colors->end(), info->colors->begin(), info->colors->end());
        }
        // The graphic's earlier record goes back to the pool with its lists.
        if (MeshInfo* previous = graphic.GetMeshInfo()) Qor::Utility::Pool<MeshInfo>::Release(previous);
        graphic.SetMeshInfo(merged);
    } else {
        graphic.SetMeshInfo(nullptr);
    }
    // In the canvas's graphics rebuild the graphic builds right after (its late stage).
    if (!Host::CanvasUpdateRegistry::IsRebuildingGraphics()) graphic.SetVerticesDirty();
}

void QorTextManager::UpdateRenderIndicesNew() {
    if (m_RenderIndices.empty()) return;
    // In the canvas's graphics rebuild every text hands its sprites over in the pre-render stage,
    // and its marking queued the graphics with it: they merge once, at their late stage
    // (FlushRenderIndices), rather than once for every text.
    if (Host::CanvasUpdateRegistry::IsRebuildingGraphics()) return;
    FlushRenderIndices();
}

// Every graphic whose ID() is noted is rebuilt, whereas UpdateRenderIndices takes only the first
// one found for an id. An id without a graphic is dropped when the list is cleared.
void QorTextManager::FlushRenderIndices() {
    if (m_RenderIndices.empty()) return;
    // Only the named packs: the other graphics keep what they draw.
    for (const Host::Ref<QorSpriteGraphic>& ref : m_spriteGraphics) {
        QorSpriteGraphic* graphic = ref.Get();
        if (graphic &&
            std::find(m_RenderIndices.begin(), m_RenderIndices.end(), graphic->ID()) != m_RenderIndices.end())
            Rebuild(*graphic);
    }
    m_RenderIndices.clear();
}

void QorTextManager::UpdateRenderIndices() {
    for (const int id : m_RenderIndices) {
        QorSpriteGraphic* graphic = nullptr;
        if (TryGetSpriteGraphic(id, graphic)) Rebuild(*graphic);
    }
    m_RenderIndices.clear();
}

// The record stays owned by the manager: the text's next update overwrites it, and a withdrawal
// releases it.
const MeshInfo* QorTextManager::GeometryOf(int id, const Host::Graphic* textComponent) const {
    const auto pack = m_GraphicMeshes.find(id);
    if (pack == m_GraphicMeshes.end()) return nullptr;
    const auto entry = pack->second.find(textComponent);
    return entry == pack->second.end() ? nullptr : entry->second;
}

void QorTextManager::OnDestroy() {
    for (auto& [id, texts] : m_GraphicMeshes)
        for (auto& [text, info] : texts) info->Release();
    m_GraphicMeshes.clear();
}

}  // namespace Qor::UI
