// Host::Sprite: a rectangle of a texture drawn as a 2D image, with a pivot and a pixels-per-unit
// scale that give its size in the world; loadable as a data asset of type "Host.Sprite".
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/base/Vector4.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Bounds.h"
#include "host/render/Texture.h"

namespace Host {

// Its file: {"asset": "Host.Sprite", "fields": {"texture": {"asset": "..."}, "rect": {"x": 0,
// "y": 0, "width": 64, "height": 64}, "pivot": [0.5, 0.5], "pixelsPerUnit": 100}}, and optionally its
// outline mesh as SetMesh takes it: "vertices": [[x, y], ...], "uv": [[u, v], ...] and "triangles":
// [i, ...] (a mesh that SetMesh would refuse is left out with a warning).
class SpriteAtlas;

class Sprite : public DataAsset {
public:
    Sprite() = default;
    ~Sprite() override;

    // `rect` in pixels of the texture, `pivot` in 0-1 units of the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // A sprite over the whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // The region of the texture in pixels; a sprite without a region covers its whole texture.
    Rect rect() const;
    // The pivot in pixels from the rect's bottom-left, as engines report it.
    Vector2 pivot() const {
        const Rect r = rect();
        return {pivot_.x * r.width, pivot_.y * r.height};
    }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The sprite's box in its own space (world units, pivot at the origin, no depth).
    Bounds bounds() const;
    // The edges a sliced image keeps unstretched, in pixels of the rect: left, bottom, right and
    // top (a file's "border": [l, b, r, t]); zero unless set. Negative values count as zero.
    Vector4 border() const;
    void SetBorder(Vector4 border);

    // The mesh drawn for it, in the space of bounds(): vertex positions, their texture coordinates
    // (0-1 over the texture) and triangles of 16-bit indices; the rect's quad (4 vertices, 6
    // indices) until SetMesh gives an outline.
    std::vector<Vector2> vertices() const;
    std::vector<Vector2> uv() const;
    std::vector<std::uint16_t> triangles() const;
    // False, keeping the mesh, for lists of different lengths, a triangle list not a multiple of 3
    // or an index past the vertices.
    bool SetMesh(std::vector<Vector2> vertices, std::vector<Vector2> uv, std::vector<std::uint16_t> triangles);

    // The tag of the atlas that packs it ("" for none; stored as "atlasTag"), and the loaded atlas
    // it is bound to (SpriteAtlasManager), none until then.
    const std::string& atlasTag() const { return atlasTag_; }
    std::shared_ptr<SpriteAtlas> atlas() const;

    // A packed sprite asks for its atlas when it has none (SpriteAtlasManager::Request).
    void OnLoadedFromBundle() override;

private:
    friend class SpriteAtlasManager;
    // Why SetMesh refuses such a mesh; null when it takes it.
    static const char* MeshFault(const std::vector<Vector2>& vertices, const std::vector<Vector2>& uv,
                                 const std::vector<std::uint16_t>& triangles);
    // After a file was read: its mesh is kept only when SetMesh would take it, its border only
    // when it is four numbers.
    void CheckLoadedMesh();
    HOST_REFLECTED;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    std::string atlasTag_;
    std::weak_ptr<SpriteAtlas> atlas_;
    std::vector<Vector2> meshVertices_;
    std::vector<Vector2> meshUv_;
    std::vector<std::uint16_t> meshTriangles_;
    std::vector<float> border_;
};

}  // namespace Host
