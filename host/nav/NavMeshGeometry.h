// Host::NavMeshGeometry: walkable geometry the navigation mesh is built from: boxes and a triangle
// list, placed by the object's transform, each with an area index. Set in a scene file or in
// code; the mesh is rebuilt when it is enabled, disabled or changed. Main thread.
#pragma once

#include <vector>

#include "host/base/Vector3.h"
#include "host/nav/NavMeshBuilder.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// A solid box whose top is walkable (sides and bottom are not). Local to the object.
struct NavMeshBox {
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    int area = 0;
};

class NavMeshGeometry : public Behaviour {
public:
    // Triangles of `vertices` (three indices each), all of area `area`; faces that point down are
    // taken as pointing up, so either winding is walkable.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    int area = 0;
    std::vector<NavMeshBox> boxes;

    void AddBox(Vector3 center, Vector3 size, int areaIndex = 0);
    void SetTriangles(std::vector<Vector3> verts, std::vector<int> indices, int areaIndex = 0);
    // Call after changing the public fields or moving the object, so the mesh is rebuilt.
    void MarkChanged();

    // Appends the world-space triangles; bad indices, bad areas and empty boxes are warned about
    // and skipped.
    void CollectTriangles(NavTriangleSoup& soup) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HOST_REFLECTED;
    void AfterLoad();
};

}  // namespace Host
