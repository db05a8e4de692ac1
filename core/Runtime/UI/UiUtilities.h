// Small UI building blocks: the process-wide camera shake (QorCore::Script::UI::CameraShakeHelper),
// the component that keeps a canvas or renderers just above their parent canvas
// (Script::Utils::SyncCanvasSortLayer), the select colours of a graphic (Qor::ColorInferer) and
// the marker that blocks map input (Framework::Script::UI::QorMapBlock). Main thread.
#pragma once

#include <functional>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"

namespace Host {
class Camera;
class Canvas;
class Graphic;
}  // namespace Host

namespace QorCore::Script::UI {

class CameraShakeHelper {
public:
    // Shakes the camera's local position in its x-z plane by up to `magnitude`, for `duration`
    // seconds and until the last offset is reached; a call during a shake is ignored.
    static void ShakeScreenRandomOffset(Host::Camera* camera, float duration, float magnitude, bool isNeedRestorePos,
                                        std::function<void()> onShakeEnd = {});
    // The camera stays where the last step put it.
    static void StopShakeScreen();
    static bool IsShakingScreen() { return m_IsShakingScreen; }

private:
    static Host::Vector3 GetOffset(float range);
    static bool m_IsShakingScreen;
    static Host::Vector3 m_CurrentOffset, m_TargetOffset;
    friend struct ShakeAccess;
};

}  // namespace QorCore::Script::UI

namespace Script::Utils {

class SyncCanvasSortLayer : public Host::Behaviour {
public:
    int mOfferOrder = 1;
    bool isUI = false;
    Host::Ref<Host::GameObject> parent;

    // The next six frames apply the new offset.
    void SetOffsetOrder(int offsetOrder);

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();
    Host::Ref<Host::Canvas> mCanvasParent;
    Host::Ref<Host::Canvas> mCanvas;
    int mUpdateCount = 0;
    int mLastOffsetOrder = 0;
};

}  // namespace Script::Utils

namespace Qor {

class ColorInferer : public Host::Behaviour {
public:
    Host::Ref<Host::Graphic> target;
    Host::Color onSelectColor = Host::Color::white();
    Host::Color deSelectColor = Host::Color::white();

protected:
    void Start() override;
};

}  // namespace Qor

namespace Framework::Script::UI {

// Nothing reads the flags yet.
class QorMapBlock : public Host::Behaviour {
public:
    bool BlockMapClick = true;
    bool BlockMapDrag = true;
};

}  // namespace Framework::Script::UI
