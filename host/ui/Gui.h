// Host::Gui and Host::GuiBehaviour: the immediate-mode interface of debug overlays, headless. A
// GuiBehaviour gets OnGUI once per frame, at the end of the frame; inside it Gui::Button answers
// true for a button whose rectangle (screen pixels from the top-left corner) the primary mouse
// button was released over in this frame. Nothing is drawn. The skin (its button style's font
// size) belongs to the running host. Main thread.
#pragma once

#include <string_view>

#include "host/base/Rect.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"

namespace Host {

struct GuiStyle {
    int fontSize = 0;  // 0: the font's own size
};

struct GuiSkin {
    GuiStyle button;
};

class Gui {
public:
    // The running host's skin; null without a host.
    static GuiSkin* skin();
    static bool Button(Rect position, std::string_view text);
};

class GuiBehaviour : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::EndOfFrame;
    static constexpr int kTickOrder = 1000;  // after the end-of-frame routines
    void Tick() { OnGUI(); }

protected:
    virtual void OnGUI() {}
    // Derived components that enable or disable themselves call these first.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Host
