/*
 * Turns the component's triangle list and boxes into world-space triangles for the mesh builder.
 * Enabling, disabling and edits through AddBox or SetTriangles build nothing themselves: they mark
 * the NavWorld's mesh as out of date, and its next full rebuild calls CollectTriangles on the
 * registered geometry. Input is stored as given and checked at collection, where a bad triangle or
 * box is skipped with a warning and the rest still goes in.
 */
#include "host/nav/NavMeshGeometry.h"

#include "host/base/Log.h"
#include "host/nav/NavWorld.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace Host {

namespace {
const TypeRegistration kBox = RegisterType<NavMeshBox>("Host.NavMeshBox")
                                  .Field("center", &NavMeshBox::center)
                                  .Field("size", &NavMeshBox::size)
                                  .Field("area", &NavMeshBox::area);

// Keeping areas within 0..15 gives each one a bit in the 16-bit polygon flags and keeps it
// distinct from kNavSolid (0xff).
bool ValidArea(int area, const NavMeshGeometry& owner) {
    if (area >= 0 && area < kNavAreaCount) return true;
    Log::Warning("[NavMeshGeometry] '" + owner.name() + "': area " + std::to_string(area) + " is not in 0.." +
                 std::to_string(kNavAreaCount - 1) + "; its geometry is skipped");
    return false;
}
}  // namespace

const TypeRegistration NavMeshGeometry::reflection_ = RegisterType<NavMeshGeometry>("Host.NavMeshGeometry")
                                                          .Base<Behaviour>()
                                                          .Module("Host")
                                                          .Field("vertices", &NavMeshGeometry::vertices)
                                                          .Field("triangles", &NavMeshGeometry::triangles)
                                                          .Field("area", &NavMeshGeometry::area)
                                                          .Field("boxes", &NavMeshGeometry::boxes)
                                                          .AfterLoad(&NavMeshGeometry::AfterLoad);

void NavMeshGeometry::AddBox(Vector3 center, Vector3 size, int areaIndex) {
    boxes.push_back({center, size, areaIndex});
    MarkChanged();
}

// Replaces the previous list and its area but leaves the boxes alone. Indices are not checked
// against the vertices until CollectTriangles runs.
void NavMeshGeometry::SetTriangles(std::vector<Vector3> verts, std::vector<int> indices, int areaIndex) {
    vertices = std::move(verts);
    triangles = std::move(indices);
    area = areaIndex;
    MarkChanged();
}

// Uses Existing, not Current: without a NavWorld there is nothing to mark, and a new one starts
// with its mesh dirty anyway.
void NavMeshGeometry::MarkChanged() {
    if (NavWorld* w = NavWorld::Existing()) w->GeometryChanged();
}

void NavMeshGeometry::AfterLoad() {
    MarkChanged();
}

void NavMeshGeometry::OnEnable() {
    if (NavWorld* w = NavWorld::Current()) w->Add(*this);
}

void NavMeshGeometry::OnDisable() {
    if (NavWorld* w = NavWorld::Existing()) w->Remove(*this);
}

void NavMeshGeometry::CollectTriangles(NavTriangleSoup& soup) const {
    const Transform& t = *transform();
    // A bad area here drops the triangle list alone; boxes carry their own areas and are still
    // collected.
    if (!triangles.empty() && ValidArea(area, *this)) {
        if (triangles.size() % 3 != 0)
            Log::Warning("[NavMeshGeometry] '" + name() + "': " + std::to_string(triangles.size()) +
                         " triangle indices is not a multiple of 3; the rest is ignored");
        const int count = static_cast<int>(vertices.size());
        // Testing i + 2 also holds for lists shorter than three, where size() - 2 would wrap round
        // as an unsigned value. With 7 indices the loop takes i = 0 and 3 and leaves index 6
        // unused.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                Log::Warning("[NavMeshGeometry] '" + name() + "': triangle " + std::to_string(i / 3) +
                             " uses a vertex that does not exist; it is skipped");
                continue;
            }
            const Vector3 pa = t.TransformPoint(vertices[a]);
            Vector3 pb = t.TransformPoint(vertices[b]);
            Vector3 pc = t.TransformPoint(vertices[c]);
            if (!IsFinite(pa) || !IsFinite(pb) || !IsFinite(pc)) {
                Log::Warning("[NavMeshGeometry] '" + name() + "': triangle " + std::to_string(i / 3) +
                             " has a corner that is not a number; it is skipped");
                continue;
            }
            // The builder walks faces whose normal points up; flip the ones given the other way round.
            if (Vector3::Cross(pb - pa, pc - pa).y < 0.0f) std::swap(pb, pc);
            soup.Add(pa, pb, pc, static_cast<unsigned char>(area));
        }
    }
    for (const NavMeshBox& box : boxes) {
        if (!ValidArea(box.area, *this)) continue;
        // A height of zero passes, since a flat plate still has a top to walk on; zero width or
        // depth would leave a top without area.
        if (!IsFinite(box.size) || !IsFinite(box.center) || box.size.x <= 0.0f || box.size.y < 0.0f ||
            box.size.z <= 0.0f) {
            Log::Warning("[NavMeshGeometry] '" + name() + "': a box of size (" + std::to_string(box.size.x) + ", " +
                         std::to_string(box.size.y) + ", " + std::to_string(box.size.z) +
                         ") is empty or not a number; it is skipped");
            continue;
        }
        Vector3 c[8];
        BoxCorners(t, box.center, box.size, c);
        // Each face is wound so that its normal points out.
        static constexpr int kFaces[6][4] = {
            {2, 6, 7, 3},  // top (+y)
            {0, 1, 5, 4},  // bottom (-y)
            {1, 3, 7, 5},  // +x
            {0, 4, 6, 2},  // -x
            {4, 5, 7, 6},  // +z
            {0, 2, 3, 1},  // -z
        };
        const auto area8 = static_cast<unsigned char>(box.area);
        for (int f = 0; f < 6; ++f) {
            // The quad is split along the diagonal a-d, and both halves keep its winding: the top
            // 2, 6, 7, 3 becomes 2, 6, 7 and 2, 7, 3.
            const Vector3 a = c[kFaces[f][0]], b = c[kFaces[f][1]], d = c[kFaces[f][2]], e = c[kFaces[f][3]];
            // A box adds twelve triangles, of which the two of face 0 carry its area. The other
            // ten still go in as solid.
            const unsigned char faceArea = f == 0 ? area8 : NavTriangleSoup::kNavSolid;
            soup.Add(a, b, d, faceArea);
            soup.Add(a, d, e, faceArea);
        }
    }
}

}  // namespace Host
