// UI_Unseal: the gem seal view "Unseal", opened by the seal zone when the hero walks into it. One
// socket per gem kind; the player inserts the held gems one at a time, each insertion saved at
// once, and once every socket holds its gem the view offers the battle that breaks the seal. The
// drawing tells the zone which map gems to light and when to light the seal's fire. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Image.h"

class Unit;

class UI_Unseal : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    using ResourceId = Brask::GameEnum::ResourceId;
    using ItemStatus = Brask::GameEnum::ItemStatus;

    // The zone's unit, set by the zone right after opening the view.
    ::Unit* Unit() const { return _unit.Get(); }
    void SetUnit(Host::Ref<::Unit> unit);

    void RefreshUI();
    // Bound to the insert and battle buttons.
    void OnFixBtnClick();
    void OnBattleBtnClick();
    // A socket that was inserted and saved stays Owned; otherwise a held gem makes it Available.
    ItemStatus GetGemStatus(ResourceId gem) const;
    bool IsFixAll() const;
    ResourceId ChosenGem() const { return _resourceId; }

    // Scene references of the template.
    Host::Ref<Host::GameObject> _battleIconGo;
    Host::Ref<Host::GameObject> _gemIconGo;
    std::vector<Host::Ref<Host::GameObject>> _genList;
    std::vector<ResourceId> _genIdList;
    Host::Ref<Host::Image> _genIcon;
    Host::Ref<Host::GameObject> _fixBtn;
    Host::Ref<Host::GameObject> _battleBtn;

protected:
    void Awake() override;

private:
    void RaiseTriggerTask();

    static const Host::TypeRegistration reflection_;
    ResourceId _resourceId = ResourceId::None;
    Host::Ref<::Unit> _unit;
};
