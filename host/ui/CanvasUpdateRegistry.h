// Host::CanvasUpdateRegistry: the rebuilds the canvases owe this frame. Layout elements (fitters,
// scroll rects) and graphics register when they change; once per frame, after the LateUpdate
// phase and before drawing, the layout queue runs its layout and post-layout steps, then the
// graphic queue builds meshes and materials. Per host. Main thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };
HOST_ENUM_NAMES(CanvasUpdate, Prelayout, Layout, PostLayout, PreRender, LatePreRender);

// Implemented by components (the registry holds them by handle, so a destroyed one drops out).
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    // One step of the rebuild: Prelayout, Layout and PostLayout for layout elements, PreRender
    // and LatePreRender for graphics.
    virtual void Rebuild(CanvasUpdate executing) = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
};

class CanvasUpdateRegistry {
public:
    // Queued once until the next update; false without a running host or while that queue runs.
    static bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static bool RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();
    // Runs what is queued now (the host calls it every frame).
    static void PerformUpdate();
};

}  // namespace Host
