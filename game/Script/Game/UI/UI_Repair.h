// UI_Repair: a gate's repair panel, a scene object the gate hides at the start and shows while the
// hero stands in its zone, with one material row per material of the gate. The player delivers
// each row on its own; once every row is delivered the repair button shows, and pressing it
// completes the gate's Finish task and hides the panel for good. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Interface/IRequestedView.h"
#include "game/Script/Game/Resource/Resource.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"

class EventData;
class HandTip;
class Unit;
class UI_RepairItem;

class UI_Repair : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    // The gate shows its panel again: InitUI.
    void Refresh() override;
    // The gate's materials, in the Building row's order.
    const std::vector<Resource>& Resources() const { return _resources; }
    void SetResources(std::vector<Resource> resources);
    ::Unit* Unit() const { return _unit.Get(); }
    void SetUnit(Host::Ref<::Unit> unit);
    // Draws the rows; the repair button (and its hand hint) shows once every row is delivered. The
    // event data is not read.
    void InitUI(EventData* data = nullptr);
    // Bound to the repair button.
    void Repair();
    // How often InitUI was called (by the gate or the refresh event).
    int DrawCount() const { return _drawCount; }

    // Scene references.
    Host::Ref<Host::Text> _tipsText;
    Host::Ref<Host::Button> _repairBtn;
    std::vector<Host::Ref<UI_RepairItem>> _repairItems;
    Host::Ref<HandTip> _handTip;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Draw();

    static const Host::TypeRegistration reflection_;
    std::vector<Resource> _resources;
    Host::Ref<::Unit> _unit;
    int _drawCount = 0;
    bool _listening = false;
};
