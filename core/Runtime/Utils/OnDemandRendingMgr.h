// Qor::OnDemandRendingMgr: lowers the rendering rate while nothing happens on screen and restores
// it while the player touches the screen or holds the mouse button, through a strategy
// (Qor::IOnDemandRending). A caller may freeze the style for a while (exclusive mode); a render
// quality change goes back to the default style. The host calls Init once after the render quality
// is set, Update every frame and DeInit when it stops; what Init made belongs to that host. Without
// a host, calls do nothing and reads answer the values before Init. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "core/Runtime/Utils/EDemandRendingStyle.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/IOnDemandRending.h"

namespace Qor {

class OnDemandRendingMgr {
public:
    // Seconds of quiet after the last input before the rate drops again.
    static constexpr float DEFAULT_ON_DEMAND_RENDING_TIME = 2.0f;

    // Creates the strategy, applies the default style and follows render quality changes.
    static void Init();
    // Stops following quality changes (the strategy and the style stay).
    static void DeInit();

    // Ignored while exclusive; otherwise hands the style to the strategy and records it with its
    // duration in seconds.
    static void Execute(EDemandRendingStyle eStyle, float fDurationTime);
    // CheckInput for 1 second.
    static void DefaultStyle();
    // Full rate (None for 1 second).
    static void Close();
    // The strategy back to full rate (needs Init).
    static void SetRenderInterval();

    // Freezes the style against Execute; the name is only kept for inspection.
    static void EnableExclusive(std::string_view strExclusiveName);
    static void DisableExclusive();

    static void OnQualityChanged(GameQuality::RenderQuality from, GameQuality::RenderQuality to);
    static void OnQualityChanged();

    // The per-frame step (does nothing before Init).
    static void Update();

    static EDemandRendingStyle RenderStyle();
    static float TimeLeft();
    static bool IsExclusive();
    static const std::string& ExclusiveName();
    // The strategy in use (null before Init).
    static IOnDemandRending* Strategy();
};

}  // namespace Qor
