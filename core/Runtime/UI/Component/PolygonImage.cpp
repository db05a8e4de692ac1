/*
 * Replaces the four-vertex quad of a simple image with the sprite's own triangles. Each sprite
 * vertex is normalised within the sprite's bounds and then mapped onto the image's rectangle,
 * keeping its texture coordinate. Every early return leaves the incoming mesh as it was, because
 * the helper is cleared only after all new vertices are ready.
 */
#include "core/Runtime/UI/Component/PolygonImage.h"

#include <algorithm>
#include <vector>

#include "core/Runtime/UI/QorImage.h"
#include "host/render/Sprite.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

const Host::TypeRegistration PolygonImage::reflection_ =
    Host::RegisterType<PolygonImage>("Qor.UI.PolygonImage").Base<Host::Behaviour>();

std::array<Host::Vector3, 4> PolygonImage::fourCorners;
// Scratch vertex shared by all instances; ModifyMesh overwrites position, colour and uv0, and the
// other channels keep these zeros.
Host::UIVertex PolygonImage::vertice{
    .position = {}, .normal = {}, .tangent = {}, .color = {0, 0, 0, 0}, .uv0 = {}, .uv1 = {}, .uv2 = {}, .uv3 = {}};

void PolygonImage::ModifyMesh(Host::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    if (!rectTransform) rectTransform = dynamic_cast<Host::RectTransform*>(gameObject()->transform());
    if (!image) image = gameObject()->GetComponent<QorImage>();
    if (!rectTransform || !image || image->type() != Host::Image::Type::Simple) return;
    const std::shared_ptr<Host::Sprite>& sprite = image->sprite();
    if (!sprite) return;
    const std::vector<std::uint16_t> triangles = sprite->triangles();
    // A plain quad draws as the image already does.
    if (triangles.size() == 6 || vh.currentVertCount() != 4) return;
    fourCorners = rectTransform->GetLocalCorners();
    // Two opposite corners are enough to describe the rectangle, which is axis-aligned in local
    // space.
    const Host::Vector3 c0 = fourCorners[0], c2 = fourCorners[2];
    const Host::Bounds bounds = sprite->bounds();
    const float cx = bounds.center.x, cy = bounds.center.y;
    const float ex = bounds.extents.x, ey = bounds.extents.y;
    if (!(ex > 0) || !(ey > 0)) return;  // a sprite without area has nothing to stretch
    const std::vector<Host::Vector2> positions = sprite->vertices();
    const std::vector<Host::Vector2> uvs = sprite->uv();
    const Host::Color32 colour(image->color());
    std::vector<Host::UIVertex> vertices;
    vertices.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // With centre 0 and extent 2, x = 0.5 gives 0.5 * 0.25 + 0.5 = 0.625; on a rectangle from
        // -50 to 50 that lands at 12.5. The clamp keeps rounding from pushing a vertex past the
        // edge.
        const float u = std::clamp((positions[i].x - cx) * (1.0f / (2 * ex)) + 0.5f, 0.0f, 1.0f);
        const float v = std::clamp((positions[i].y - cy) * (1.0f / (2 * ey)) + 0.5f, 0.0f, 1.0f);
        vertice.position = {c0.x + u * (c2.x - c0.x), c0.y + v * (c2.y - c0.y), 0};
        vertice.color = colour;
        vertice.uv0 = {uvs[i].x, uvs[i].y, 0, 0};
        vertices.push_back(vertice);
    }
    vh.Clear();
    // Added in sprite order from an empty helper, since the triangle indices below refer to that
    // order.
    for (const Host::UIVertex& vertex : vertices) vh.AddVert(vertex);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        vh.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
}

}  // namespace Qor::UI
