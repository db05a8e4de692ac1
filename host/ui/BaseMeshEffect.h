// Host::BaseMeshEffect: the base of components that change the mesh of the graphic on their
// object (ModifyMesh, called on every rebuild while enabled). Enabling, disabling or destroying
// one has the graphic rebuild its mesh. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/ui/Graphic.h"
#include "host/ui/VertexHelper.h"

namespace Host {

class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    Graphic* graphic() const { return GetComponent<Graphic>(); }

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

private:
    void Refresh() const {
        if (Graphic* g = graphic()) g->SetVerticesDirty();
    }
};

}  // namespace Host
