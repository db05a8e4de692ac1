// Qor::UI::QorSpriteGraphic and Qor::UI::MeshInfo: the graphic that draws every sprite of one pack
// for all the rich texts under its manager as one mesh, and the geometry records (corners local
// to the graphic, texture coordinates, colours) the texts hand it. Records are pooled. Main thread.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"

namespace Qor::UI {

class QorSpriteAsset;

struct MeshInfo {
    std::vector<Host::Vector3>* vertices = nullptr;
    std::vector<Host::Vector2>* uvs = nullptr;
    std::vector<Host::Color>* colors = nullptr;
    std::vector<int>* triangles = nullptr;  // never filled

    // A record from the pool with its four lists from the list pool.
    static MeshInfo* Get();
    // Gives each missing list a pooled one, then empties all four.
    void Clear();
    // Returns the lists to the list pool and the record to the pool.
    void Release();
};

class QorSpriteGraphic : public Host::Graphic {
public:
    HOST_REFLECTED;

    std::shared_ptr<QorSpriteAsset> MQorSpriteAsset;

    // The pack's id, 0 without a pack.
    int ID() const;
    MeshInfo* GetMeshInfo() const { return m_MeshInfo; }
    // A record is stored (the graphic owns it); null empties the current record, which stays.
    void SetMeshInfo(MeshInfo* value);
    // The pack's texture, or the built-in white one.
    std::shared_ptr<Host::Texture> mainTexture() const;

    // The canvas's rebuild; at the late pre-render stage the geometry is built again, so the
    // sprites follow the texts that filled the manager earlier in the same update.
    void Rebuild(Host::CanvasUpdate executing) override;

protected:
    void OnPopulateMesh(Host::VertexHelper& vh) override;
    void OnDestroy() override;

private:
    std::array<Host::UIVertex, 4> m_TempVerts{};
    MeshInfo* m_MeshInfo = nullptr;
};

}  // namespace Qor::UI
