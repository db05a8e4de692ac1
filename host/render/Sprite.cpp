/*
 * Works out a sprite's box, quad and texture coordinates on each call from its rectangle, pivot
 * and scale. A mesh of its own, once accepted, replaces the quad in vertices(), uv() and
 * triangles() together. MeshFault is the common test for meshes from code (SetMesh) and from files
 * (CheckLoadedMesh, run after loading), so those three methods can count on lists that fit each
 * other. The link to the atlas is filled in by SpriteAtlasManager.
 */
#include "host/render/Sprite.h"

#include <cmath>

#include "host/base/Log.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/SpriteAtlas.h"
#include "host/render/SpriteAtlasManager.h"

namespace Host {

const TypeRegistration Sprite::reflection_ = RegisterType<Sprite>("Host.Sprite")
                                                 .Base<DataAsset>()
                                                 .Module("Host")
                                                 .Field("texture", &Sprite::texture_)
                                                 .Field("rect", &Sprite::rect_)
                                                 .Field("pivot", &Sprite::pivot_)
                                                 .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_)
                                                 .Field("atlasTag", &Sprite::atlasTag_)
                                                 .Field("vertices", &Sprite::meshVertices_)
                                                 .Field("uv", &Sprite::meshUv_)
                                                 .Field("triangles", &Sprite::meshTriangles_)
                                                 .Field("border", &Sprite::border_)
                                                 .AfterLoad(&Sprite::CheckLoadedMesh);

namespace {
// Sprite files give their rectangle as {"x": .., "y": .., "width": .., "height": ..}.
const TypeRegistration kRect = RegisterType<Rect>("Host.Rect")
                                   .Module("Host")
                                   .Field("x", &Rect::x)
                                   .Field("y", &Rect::y)
                                   .Field("width", &Rect::width)
                                   .Field("height", &Rect::height);
}  // namespace

Sprite::~Sprite() = default;

// A scale that is zero, negative or not a number becomes 100. The sprite takes the texture's name,
// if there is a texture.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    if (s->texture_) s->SetName(s->texture_->name());
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    return Create(std::move(texture), Rect());
}

// Only the width decides whether a region was given. The texture is asked for its size each time,
// so the result follows a texture whose size changes.
Rect Sprite::rect() const {
    if (rect_.width > 0.0f || !texture_) return rect_;
    return {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

// The link is weak because the atlas owns its sprites; an owning pointer back would form a cycle
// that keeps both alive. A destroyed atlas counts as none, so Request can look for another.
std::shared_ptr<SpriteAtlas> Sprite::atlas() const {
    auto atlas = atlas_.lock();
    return atlas && !atlas->IsDestroyed() ? atlas : nullptr;
}

void Sprite::OnLoadedFromBundle() {
    SpriteAtlasManager::Request(*this);
}

// A 100 x 50 pixel rect at 100 pixels per unit measures 1 x 0.5. With pivot (0, 0) its centre is
// (0.5, 0.25); with pivot (0.5, 0.5) it is the origin.
Bounds Sprite::bounds() const {
    // Tested here as well as in Create, because a file's value is put into the field directly.
    const float ppu = pixelsPerUnit_ > 0.0f ? pixelsPerUnit_ : 100.0f;
    const Rect r = rect();
    const Vector3 size(r.width / ppu, r.height / ppu, 0.0f);
    const Vector3 centre((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f);
    return Bounds(centre, size);
}

// The quad runs bottom left, top left, top right, bottom right. uv() must keep this order, and
// triangles() indexes into it.
std::vector<Vector2> Sprite::vertices() const {
    if (!meshVertices_.empty()) return meshVertices_;
    const Bounds b = bounds();
    const Vector3 lo = b.min(), hi = b.max();
    return {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
}

// For a rect at (64, 0) of 64 x 64 pixels in a 128 x 128 texture, u runs from 0.5 to 1 and v from
// 0 to 0.5.
std::vector<Vector2> Sprite::uv() const {
    if (!meshVertices_.empty()) return meshUv_;
    const Rect r = rect();
    // Without a usable texture size the rect is measured against itself, which avoids a division
    // by zero as long as the rect has a size.
    const float w = texture_ && texture_->width() > 0 ? static_cast<float>(texture_->width()) : r.width;
    const float h = texture_ && texture_->height() > 0 ? static_cast<float>(texture_->height()) : r.height;
    if (w <= 0.0f || h <= 0.0f) return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float x0 = r.x / w, y0 = r.y / h, x1 = (r.x + r.width) / w, y1 = (r.y + r.height) / h;
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Two triangles that share the diagonal from bottom left to top right.
std::vector<std::uint16_t> Sprite::triangles() const {
    if (!meshVertices_.empty()) return meshTriangles_;
    return {0, 1, 2, 2, 3, 0};
}

const char* Sprite::MeshFault(const std::vector<Vector2>& vertices, const std::vector<Vector2>& uv,
                              const std::vector<std::uint16_t>& triangles) {
    if (vertices.empty()) return "it has no vertices";
    if (vertices.size() != uv.size()) return "its vertices and texture coordinates differ in number";
    // The highest 16-bit index is 65535, so exactly 65536 vertices still pass.
    if (vertices.size() > 65536) return "it has more vertices than 16-bit indices reach";
    if (triangles.size() % 3 != 0) return "its triangle list is not a multiple of 3";
    for (std::uint16_t index : triangles)
        if (index >= vertices.size()) return "a triangle index is past its vertices";
    return nullptr;
}

// Cleans the values on reading, since SetBorder and files store them as given: {4, -1, 4, 4} gives
// a bottom edge of 0, and so does an infinite or NaN entry.
Vector4 Sprite::border() const {
    if (border_.size() != 4) return {};
    auto edge = [&](std::size_t i) { return std::isfinite(border_[i]) && border_[i] > 0.0f ? border_[i] : 0.0f; };
    return {edge(0), edge(1), edge(2), edge(3)};
}

void Sprite::SetBorder(Vector4 border) {
    border_ = {border.x, border.y, border.z, border.w};
}

void Sprite::CheckLoadedMesh() {
    if (!border_.empty() && border_.size() != 4) {
        Log::Warning("Sprite \"" + name() +
                     "\": its border is not four numbers (left, bottom, right, top); it has none");
        border_.clear();
    }
    // No lists at all is the normal case of a plain rectangle and gives no warning. A part of a
    // mesh, such as uv alone, goes on to the test and is dropped whole.
    if (meshVertices_.empty() && meshUv_.empty() && meshTriangles_.empty()) return;
    if (const char* fault = MeshFault(meshVertices_, meshUv_, meshTriangles_)) {
        Log::Warning("Sprite \"" + name() + "\": its file's mesh is left out (" + fault + "); its rectangle is drawn");
        meshVertices_.clear();
        meshUv_.clear();
        meshTriangles_.clear();
    }
}

// Tests before moving anything, so a refusal leaves the old mesh intact. Empty vertices are
// refused too, so this cannot bring back the quad.
bool Sprite::SetMesh(std::vector<Vector2> vertices, std::vector<Vector2> uv, std::vector<std::uint16_t> triangles) {
    if (MeshFault(vertices, uv, triangles)) return false;
    meshVertices_ = std::move(vertices);
    meshUv_ = std::move(uv);
    meshTriangles_ = std::move(triangles);
    return true;
}

}  // namespace Host
