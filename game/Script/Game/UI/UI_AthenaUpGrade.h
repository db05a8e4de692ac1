// UI_AthenaUpGrade: the statue's upgrade view "AthenaUpGrade", opened by the statue zone at levels
// above 0 and below the highest. On its first frame it reads the materials of the next level from
// the statue's Building row and draws one row per material; the player delivers each row on its
// own, and once every row is delivered the upgrade button shows. The upgrade resets the rows and
// asks the zone to raise the level ("AthenaLevelUpEnd"). Main thread.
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
class UI_AthenaUpGradeItem;

class UI_AthenaUpGrade : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    // The statue's level, set by the zone before the view's first frame.
    int AthenaLevel() const { return _athenaLevel; }
    void SetAthenaLevel(int level);
    // The materials of the next level, in the Building row's order.
    const std::vector<Resource>& Resources() const { return _resources; }
    void SetResources(std::vector<Resource> resources);

    // Draws the level text and the rows; the upgrade button shows once every row is delivered.
    void InitUI(EventData* data = nullptr);
    // Bound to the upgrade button: the rows start empty for the next level, the level rises.
    void Repair();
    // Bound to the info button.
    void OnClickAthenaInfo();

    // Scene references of the template.
    Host::Ref<Host::Button> _repairBtn;
    Host::Ref<Host::Button> _infoBtn;
    std::vector<Host::Ref<UI_AthenaUpGradeItem>> _repairItems;
    Host::Ref<Host::Text> _repairLevelText;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    std::vector<Resource> _resources;
    int _athenaLevel = 0;
    bool _listening = false;
};
