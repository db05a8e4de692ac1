// Qor::UI::PolygonImage: draws a simple image's sprite by the sprite's own outline mesh, stretched
// over the image's rectangle, in place of the rectangle's quad. Main thread.
#pragma once

#include <array>

#include "host/base/Vector3.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/BaseMeshEffect.h"

namespace Host {
class RectTransform;
}

namespace Qor::UI {

class QorImage;

class PolygonImage : public Host::BaseMeshEffect {
public:
    HOST_REFLECTED;

    void ModifyMesh(Host::VertexHelper& vh) override;

private:
    Host::Ref<Host::RectTransform> rectTransform;
    Host::Ref<QorImage> image;
    static std::array<Host::Vector3, 4> fourCorners;
    static Host::UIVertex vertice;
};

}  // namespace Qor::UI
