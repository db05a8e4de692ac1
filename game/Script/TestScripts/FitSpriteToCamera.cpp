#include "game/Script/TestScripts/FitSpriteToCamera.h"

#include <algorithm>
#include <cmath>

#include "host/base/Mathf.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/SpriteRenderer.h"

const Host::TypeRegistration FitSpriteToCamera::reflection_ = Host::RegisterType<FitSpriteToCamera>("FitSpriteToCamera")
                                                                  .Base<Host::Behaviour>()
                                                                  .Field("cam", &FitSpriteToCamera::cam)
                                                                  .Field("cover", &FitSpriteToCamera::cover);

void FitSpriteToCamera::LateUpdate() {
    if (!Host::IsAlive(cam)) cam = Host::Camera::main();
    auto* renderer = gameObject()->GetComponent<Host::SpriteRenderer>();
    if (!Host::IsAlive(cam) || !renderer || !renderer->sprite()) return;
    float height;
    if (cam->orthographic()) {
        height = 2.0f * cam->orthographicSize();
    } else {
        const float depth = std::abs(transform()->position().z - cam->transform()->position().z);
        height = 2.0f * std::tan(cam->fieldOfView() * Host::Mathf::Deg2Rad / 2.0f) * depth;
    }
    const float width = height * cam->aspect();
    const Host::Vector3 size = renderer->sprite()->bounds().size();
    if (!(size.x > 0) || !(size.y > 0)) return;
    const float sx = width / size.x;
    const float sy = height / size.y;
    const float s = cover ? std::max(sx, sy) : std::min(sx, sy);
    transform()->SetLocalScale({s, s, 1});
}
