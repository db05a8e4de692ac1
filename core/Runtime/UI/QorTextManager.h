// Qor::UI::QorTextManager: placed above rich texts, it owns one sprite graphic per pack, registers
// the packs of its graphics in the registry every rich text reads (pack id -> sprite name ->
// group; the first registration of an id wins, for the host's run), keeps the geometry each text
// gives each pack, and merges it into the mesh of that pack's graphic. Main thread.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Runtime/UI/QorSpriteGraphic.h"
#include "core/Runtime/UI/SpriteInforGroup.h"
#include "core/Runtime/UI/SpriteTagInfo.h"
#include "host/object/Component.h"

namespace Qor::UI {

class QorTextManager : public Host::Behaviour {
public:
    HOST_REFLECTED;

    using SpriteGroups = std::unordered_map<std::string, SpriteInforGroup>;
    // The registry of packs: id -> (sprite name -> group), made on first use.
    static std::unordered_map<int, SpriteGroups>& IndexSpriteInfo();

    // The graphics, one per pack (borrowed scene objects).
    std::vector<Host::Ref<QorSpriteGraphic>> m_spriteGraphics;

    // Registers the packs of the graphics not registered yet (also each time it is enabled).
    void Initialize();
    // Stores one text's sprites of pack `id` (corners in world space), or withdraws the text's
    // geometry of that pack with none; either way the pack's graphic is rebuilt at the next
    // UpdateRenderIndicesNew.
    void UpdateTextInfo(const Host::Graphic* textComponent, int id, const std::vector<SpriteTagInfo*>* spriteTags);
    // Rebuilds the graphics of the packs named since the last call (only those); during the
    // canvas's graphics rebuild that waits for the graphics' late stage.
    void UpdateRenderIndicesNew();
    // Rebuilds the named graphics now (a graphic calls it at its late stage).
    void FlushRenderIndices();
    // The same, pack by pack through TryGetSpriteGraphic.
    void UpdateRenderIndices();
    // The first graphic drawing pack `id`.
    bool TryGetSpriteGraphic(int id, QorSpriteGraphic*& graphic) const;
    void IterateAllSpriteGraphic(const std::function<void(QorSpriteGraphic*)>& cb) const;

    // The geometry a text gave a pack (none when it gave none).
    const MeshInfo* GeometryOf(int id, const Host::Graphic* textComponent) const;
    const std::vector<int>& RenderIndices() const { return m_RenderIndices; }

protected:
    void OnEnable() override { Initialize(); }
    void OnDestroy() override;

private:
    void Rebuild(QorSpriteGraphic& graphic);

    std::unordered_map<int, std::unordered_map<const Host::Graphic*, MeshInfo*>> m_GraphicMeshes;
    std::vector<int> m_RenderIndices;
};

}  // namespace Qor::UI
