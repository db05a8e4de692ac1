#include "host/ui/Gui.h"

#include "host/anim/Ticker.h"
#include "host/input/Input.h"
#include "host/loop/EngineLocal.h"
#include "host/render/Screen.h"

namespace Host {

namespace {
struct SkinState {
    explicit SkinState(EngineContext&) {}
    GuiSkin skin;
};
EngineLocal<SkinState> g_skin;
}  // namespace

GuiSkin* Gui::skin() {
    SkinState* s = g_skin.Get();
    return s ? &s->skin : nullptr;
}

bool Gui::Button(Rect position, std::string_view /*text*/) {
    if (!Input::GetMouseButtonUp(0)) return false;
    const Vector3 mouse = Input::mousePosition();
    // The mouse counts from the bottom-left corner, the interface from the top-left one.
    return position.Contains({mouse.x, static_cast<float>(Screen::height()) - mouse.y});
}

void GuiBehaviour::OnEnable() {
    Ticker<GuiBehaviour>::Add(this);
}

void GuiBehaviour::OnDisable() {
    Ticker<GuiBehaviour>::Remove(this);
}

}  // namespace Host
