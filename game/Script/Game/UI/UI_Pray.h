// UI_Pray: the prayer view "Pray", opened by a prayer site when the hero walks into it. Its button
// starts the hero's talk cut-in and closes the view. Main thread.
#pragma once

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class UI_Pray : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    // The zone's unit, set by the zone right after opening the view.
    ::Unit* Unit() const { return _unit.Get(); }
    void SetUnit(Host::Ref<::Unit> unit);
    // The view's button: "PlayCutScene" about the hero, then this view closes.
    void OnClickPray();

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<::Unit> _unit;
};
