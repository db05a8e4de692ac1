// UI_Exchange: the forge's exchange view "Forge", opened by the exchange workshop zone while the
// hero stands in it. The player picks how many target units to make from the stored source at a
// fixed ratio; confirming only asks the zone for its countdown ("ShowExchangeLevelUpCountDown"),
// the resources change hands when that countdown ends. Main thread.
#pragma once

#include <functional>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/base/Color.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"

class Unit;
class EventData;

class UI_Exchange : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    using ResourceId = Brask::GameEnum::ResourceId;

    // Binds the view: `exchangeRatio` source units make one target unit; `workshopType` is a
    // WorkshopType value. Starts following the stored source.
    void InitializeExchange(ResourceId exchangeResourceId, ResourceId targetResourceId, int exchangeRatio,
                            Host::Ref<::Unit> unit, int workshopType, bool autoSelectMaxAmount);

    // Bound to the view's controls.
    void OnSliderValueChanged(float value);
    void OnConfirmButtonClicked();
    void CloseExchange();
    void OnClickExchangeIcon();
    void SelectMaxAmount();
    void SelectMinAmount();
    // These select and log; the exchange itself is the countdown's.
    void QuickExchangeMaxAmount();
    void QuickExchangeAmount(int amount);

    void SetExchangeAmount(int amount);
    int GetCurrentExchangeAmount() const { return _currentExchangeAmount; }
    int GetMaxExchangeAmount() const { return _maxExchangeAmount; }
    void SetAutoSelectMaxAmount(bool flag);
    bool GetAutoSelectMaxAmount() const { return _autoSelectMaxAmount; }
    bool IsResourceSufficient() const { return _isResourceSufficient; }

    ResourceId ExchangeResourceId() const { return _exchangeResourceId; }
    ResourceId TargetResourceId() const { return _targetResourceId; }
    int ExchangeRatio() const { return _exchangeRatio; }
    ::Unit* Unit() const { return _unit.Get(); }
    int WorkshopType() const { return _workshopType; }
    bool AutoSelectMaxAmount() const { return _autoSelectMaxAmount; }

    // Scene references of the template.
    Host::Ref<Host::Image> _exchangeItemIcon;
    Host::Ref<Host::Text> _exchangeItemCount;
    Host::Ref<Host::Image> _targetItemIcon;
    Host::Ref<Host::Text> _targetItemCount;
    Host::Ref<Host::Slider> _exchangeSlider;
    Host::Ref<Host::Button> _confirmButton;
    Host::Color _insufficientColor{1, 0, 0, 1};
    Host::Color _sufficientColor{1, 1, 1, 1};
    float _oneExchangeTime = 3;
    // Never invoked by the view.
    std::function<void(int)> OnExchangeConfirmed;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CalculateMaxExchangeAmount();
    void RefreshUI();
    void ExecuteExchange();
    void OnUpdateResource(EventData* data);

    static const Host::TypeRegistration reflection_;
    ResourceId _exchangeResourceId = ResourceId::None;
    ResourceId _targetResourceId = ResourceId::None;
    int _exchangeRatio = 0;
    int _maxExchangeAmount = 0;
    int _currentExchangeAmount = 0;
    bool _isResourceSufficient = false;
    bool _autoSelectMaxAmount = true;
    Host::Ref<::Unit> _unit;
    int _workshopType = 0;
    bool _listening = false;
};
