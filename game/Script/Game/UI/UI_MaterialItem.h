// UI_MaterialItem: one material row of a delivery screen (the statue's upgrade rows and a gate's
// repair rows). The row shows the stored amount against the amount asked, lets the player deliver
// the whole amount at once, keeps its delivered status in the save store under its own key, sends
// a particle flight from the HUD's resource icon to the row and, when the row's arrival clip ends,
// asks its screen to redraw. The kinds of row differ in their saved key, the order of a delivery's
// steps and the event they raise at the clip's end. Main thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Resource/Resource.h"
#include "host/anim/Animation.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class UI_MaterialItem : public Host::Behaviour {
public:
    using Status = Brask::GameEnum::ItemStatus;
    using BgState = Brask::GameEnum::BgState;

    // Seconds between a delivery and the start of its particle flight.
    static constexpr float kFlightDelay = 0.5f;
    // The most particles one flight sends.
    static constexpr int kMostParticles = 6;

    // The material and the amount asked; draws the row.
    void SetResource(const Resource& resource);
    const Resource& GetResource() const { return _resource; }
    Status ItemStatus() const { return _itemStatus; }
    // Redraws the row from the store; a row not yet delivered becomes Available or Unavailable
    // (not saved).
    void UpdateItemInfo();
    // Bound to the row's button: delivers the whole amount asked when enough is stored.
    void OnRepairButtonClicked();
    // The flight's first particle arrived: plays the arrival clip and removes the particle.
    void OnRepairAnim(Host::GameObject* particle);
    // The arrival clip's end event.
    void OnRepairItemAnimEnd();
    // The key this row's status is saved under.
    std::string SaveKey() const;

    // Draws material i on row i of a screen; true when every row given a material is delivered
    // (a missing row is not).
    template <typename Row>
    static bool DrawRows(const std::vector<Resource>& materials, const std::vector<Host::Ref<Row>>& rows) {
        bool all = true;
        for (std::size_t i = 0; i < materials.size() && i < rows.size(); ++i) {
            Row* row = rows[i].Get();
            if (row) row->SetResource(materials[i]);
            all = all && row && row->ItemStatus() == Status::Owned;
        }
        return all;
    }

    // Scene references of the template.
    Host::Ref<Host::Image> _iconImage;
    Host::Ref<Host::Text> _countText;
    Host::Ref<Host::Button> _repairButton;
    Host::Ref<Host::GameObject> _insufficientBg;
    Host::Ref<Host::GameObject> _sufficientBg;
    Host::Ref<Host::GameObject> _repairedBg;
    Host::Ref<Host::GameObject> _finishIcon;
    Host::Ref<Host::Animation> _animation;

protected:
    void Awake() override;

    // The saved key's prefix.
    virtual const char* KeyPrefix() const = 0;
    // The event raised at the end of the arrival clip.
    virtual const char* RefreshEvent() const = 0;
    // The steps of a delivery, once enough is stored.
    virtual void Deliver() = 0;
    // Drawn with enough stored and not yet delivered.
    virtual void OnSufficientDrawn() {}

    // The steps a delivery is made of.
    void Pay();
    void MarkOwned();
    void RaiseGain();
    void StartFlight();
    void SaveStatus(Status status);

    static int Stored(Brask::GameEnum::ResourceId id);

    Resource _resource;
    Status _itemStatus = Status::Unavailable;

private:
    void ShowBg(BgState state);
    Host::Routine Flight();

    static const Host::TypeRegistration reflection_;
};
