/*
 * Drives a view that turns one stored resource into another at a fixed ratio. InitializeExchange
 * stores the request, CalculateMaxExchangeAmount derives the limit from the store, and RefreshUI
 * draws the result. Slider moves, the selection methods and the "UpdateResource" event change the
 * same three fields, _currentExchangeAmount, _maxExchangeAmount and _isResourceSufficient, and
 * then redraw. RefreshUI computes no limits itself, so those fields must be up to date before it
 * runs. Confirming takes nothing from the store: it sends the chosen amount and its cost out as an
 * event and closes the view.
 */
#include "game/Script/Game/UI/UI_Exchange.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/EnumNames.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Exchange::reflection_ =
    Host::RegisterType<UI_Exchange>("UI_Exchange")
        .Base<Host::Behaviour>()
        .Field("_exchangeItemIcon", &UI_Exchange::_exchangeItemIcon)
        .Field("_exchangeItemCount", &UI_Exchange::_exchangeItemCount)
        .Field("_targetItemIcon", &UI_Exchange::_targetItemIcon)
        .Field("_targetItemCount", &UI_Exchange::_targetItemCount)
        .Field("_exchangeSlider", &UI_Exchange::_exchangeSlider)
        .Field("_confirmButton", &UI_Exchange::_confirmButton)
        .Field("_oneExchangeTime", &UI_Exchange::_oneExchangeTime)
        .Method("CloseExchange", &UI_Exchange::CloseExchange)
        .Method("OnClickExchangeIcon", &UI_Exchange::OnClickExchangeIcon)
        .Method("SelectMaxAmount", &UI_Exchange::SelectMaxAmount)
        .Method("SelectMinAmount", &UI_Exchange::SelectMinAmount)
        .Method("QuickExchangeMaxAmount", &UI_Exchange::QuickExchangeMaxAmount);

namespace {

// Points into the player manager, so it is null without one and callers must check it before use.
ResourceManager* Store() {
    PlayerManager* player = PlayerManager::I();
    return player ? &player->resourceManager : nullptr;
}

// Searches the enum's entries one by one and falls back to the number, so a value without a name
// still gives readable log text.
std::string NameOf(Brask::GameEnum::ResourceId id) {
    for (const auto& entry : Host::EnumNamesOf<Brask::GameEnum::ResourceId>()->Entries())
        if (entry.value == static_cast<std::int64_t>(id)) return std::string(entry.name);
    return std::to_string(static_cast<int>(id));
}

}  // namespace

void UI_Exchange::Awake() {
    if (Host::Slider* slider = _exchangeSlider.Get()) {
        // The listener is registered under `this`, the key OnDestroy passes to RemoveAll. The
        // lambda holds a raw pointer, so it must not outlive the view.
        slider->onValueChanged().Add(this, [this](float value) { OnSliderValueChanged(value); });
        slider->SetMinValue(0);
        // A provisional range of 0 to 1, replaced by the real maximum in
        // CalculateMaxExchangeAmount.
        slider->SetMaxValue(1);
        slider->SetValueWithoutNotify(0);
    }
    if (Host::Button* button = _confirmButton.Get()) button->onClick().Add(this, [this] { OnConfirmButtonClicked(); });
    _currentExchangeAmount = 0;
}

void UI_Exchange::OnDestroy() {
    if (Host::Slider* slider = _exchangeSlider.Get()) slider->onValueChanged().RemoveAll(this);
    if (Host::Button* button = _confirmButton.Get()) button->onClick().RemoveAll(this);
    // _listening records whether InitializeExchange subscribed, so a view that was never bound
    // does not try to unsubscribe.
    if (EventManager* events = EventManager::I(); events && _listening)
        events->StopListening("UpdateResource", {this, &UI_Exchange::OnUpdateResource});
    _listening = false;
}

// Can run again on a view that is already bound: the fields are overwritten, while _listening
// prevents a second subscription that would handle each resource update twice.
void UI_Exchange::InitializeExchange(ResourceId exchangeResourceId, ResourceId targetResourceId, int exchangeRatio,
                                     Host::Ref<::Unit> unit, int workshopType, bool autoSelectMaxAmount) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_InitializeExchange, exchangeResourceId, targetResourceId, exchangeRatio,
                          unit, workshopType, autoSelectMaxAmount);
    _exchangeResourceId = exchangeResourceId;
    _targetResourceId = targetResourceId;
    _exchangeRatio = exchangeRatio;
    _unit = std::move(unit);
    _workshopType = workshopType;
    _autoSelectMaxAmount = autoSelectMaxAmount;
    if (EventManager* events = EventManager::I(); events && !_listening) {
        events->StartListening("UpdateResource", {this, &UI_Exchange::OnUpdateResource});
        _listening = true;
    }
    if (Host::Image* icon = _exchangeItemIcon.Get())
        icon->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(_exchangeResourceId)));
    if (Host::Image* icon = _targetItemIcon.Get())
        icon->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(_targetResourceId)));
    // The limit has to be computed before drawing, because RefreshUI reads _isResourceSufficient
    // and _currentExchangeAmount.
    CalculateMaxExchangeAmount();
    RefreshUI();
}

void UI_Exchange::CalculateMaxExchangeAmount() {
    ResourceManager* store = Store();
    const Resource* have = store ? store->GetResourceById(_exchangeResourceId) : nullptr;
    // Integer division drops the remainder: 17 stored at a ratio of 5 allows 3 exchanges. An
    // unknown resource or a ratio of 0 gives 0, which also avoids dividing by zero.
    _maxExchangeAmount = have && _exchangeRatio != 0 ? have->amount / _exchangeRatio : 0;
    _isResourceSufficient = _maxExchangeAmount > 0;
    if (Host::Slider* slider = _exchangeSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(_maxExchangeAmount));
        // Runs on every recalculation, so a change in the stored source also replaces a
        // hand-picked amount, with the maximum or with 0 depending on _autoSelectMaxAmount.
        _currentExchangeAmount = _autoSelectMaxAmount && _maxExchangeAmount > 0 ? _maxExchangeAmount : 0;
        // Set without notifying, since callers redraw themselves and need no pass through
        // OnSliderValueChanged.
        slider->SetValueWithoutNotify(static_cast<float>(_currentExchangeAmount));
    }
}

// Draws from the fields alone. At a ratio of 5 with 3 selected it shows 15 against 3; when not
// even one exchange is affordable it shows the price of a single one, 5 against 1, in the
// insufficient colour.
void UI_Exchange::RefreshUI() {
    if (Host::Text* source = _exchangeItemCount.Get()) {
        source->SetColor(_isResourceSufficient ? _sufficientColor : _insufficientColor);
        if (Host::Text* target = _targetItemCount.Get()) {
            if (_isResourceSufficient) {
                target->SetText(std::to_string(_currentExchangeAmount));
                source->SetText(std::to_string(_currentExchangeAmount * _exchangeRatio));
            } else {
                target->SetText("1");
                source->SetText(std::to_string(_exchangeRatio));
            }
        }
    }
    if (Host::Slider* slider = _exchangeSlider.Get()) slider->SetInteractable(_isResourceSufficient);
    // Stricter than the slider: an affordable exchange with 0 selected leaves the slider usable
    // but the button disabled.
    if (Host::Button* button = _confirmButton.Get())
        button->SetInteractable(_isResourceSufficient && _currentExchangeAmount > 0);
}

// The slider delivers a float, so it is rounded to a whole count: under the default rounding mode
// 2.5 becomes 2 and 3.5 becomes 4.
void UI_Exchange::OnSliderValueChanged(float value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_OnSliderValueChanged, value);
    // Halves go to the even neighbour.
    _currentExchangeAmount = static_cast<int>(std::nearbyint(value));
    RefreshUI();
}

void UI_Exchange::OnConfirmButtonClicked() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_OnConfirmButtonClicked);
    // Repeats the button's condition, so a call that does not come through an enabled button
    // cannot send an empty exchange.
    if (_currentExchangeAmount < 1 || !_isResourceSufficient) {
        Qor::D::Warning("无法执行兑换：资源不足或兑换数量为0");
        return;
    }
    // Lives on this stack frame and is passed by address, so the pointer is valid only until this
    // method returns.
    EventData data;
    // Time grows with the amount: 4 units at the default of 3 each give 12.
    data.AddParameter("time", _oneExchangeTime * static_cast<float>(_currentExchangeAmount));
    // An actor id of 0 stands for no unit.
    data.AddParameter("actorId", _unit ? _unit->ID() : 0);
    data.AddParameter("workshopType", _workshopType);
    data.AddParameter("exchangeCost", _currentExchangeAmount * _exchangeRatio);
    data.AddParameter("exchangeAmount", _currentExchangeAmount);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowExchangeLevelUpCountDown", &data);
    CloseExchange();
}

void UI_Exchange::CloseExchange() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_CloseExchange);
    UIManager::Close(gameObject());
}

// Only the source resource limits the exchange, so updates of other resources, the target
// included, are ignored.
void UI_Exchange::OnUpdateResource(EventData* data) {
    if (data->GetParameter<ResourceId>("resourceId") != _exchangeResourceId) return;
    CalculateMaxExchangeAmount();
    RefreshUI();
}

void UI_Exchange::SetExchangeAmount(int amount) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_SetExchangeAmount, amount);
    Host::Slider* slider = _exchangeSlider.Get();
    if (!slider) return;
    // Clamps instead of rejecting: with a maximum of 3, -2 becomes 0 and 10 becomes 3.
    _currentExchangeAmount = amount < 0 ? 0 : (amount > _maxExchangeAmount ? _maxExchangeAmount : amount);
    slider->SetValueWithoutNotify(static_cast<float>(_currentExchangeAmount));
    RefreshUI();
}

void UI_Exchange::SetAutoSelectMaxAmount(bool flag) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_SetAutoSelectMaxAmount, flag);
    _autoSelectMaxAmount = flag;
    // Switching the flag on selects the maximum at once; switching it off keeps the current amount
    // until the next recalculation.
    if (flag) SelectMaxAmount();
}

void UI_Exchange::SelectMaxAmount() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_SelectMaxAmount);
    Host::Slider* slider = _exchangeSlider.Get();
    if (!slider || _maxExchangeAmount <= 0) return;
    _currentExchangeAmount = _maxExchangeAmount;
    slider->SetValueWithoutNotify(static_cast<float>(_currentExchangeAmount));
    RefreshUI();
}

void UI_Exchange::SelectMinAmount() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_SelectMinAmount);
    Host::Slider* slider = _exchangeSlider.Get();
    // With a maximum of at least 1, the minimum of 1 set below is within the slider's range.
    if (!slider || _maxExchangeAmount <= 0) return;
    _currentExchangeAmount = 1;
    slider->SetValueWithoutNotify(1);
    RefreshUI();
}

void UI_Exchange::QuickExchangeMaxAmount() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_QuickExchangeMaxAmount);
    if (!_isResourceSufficient || _maxExchangeAmount <= 0) {
        Qor::D::Warning("无法快速兑换：资源不足");
        return;
    }
    _currentExchangeAmount = _maxExchangeAmount;
    ExecuteExchange();
}

void UI_Exchange::QuickExchangeAmount(int amount) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_QuickExchangeAmount, amount);
    // Rejects an amount out of range with a warning, unlike SetExchangeAmount, which clamps it.
    if (amount <= 0 || amount > _maxExchangeAmount) {
        Qor::D::Warning("无效的兑换数量: {0}，最大可兑换: {1}", amount, _maxExchangeAmount);
        return;
    }
    _currentExchangeAmount = amount;
    ExecuteExchange();
}

void UI_Exchange::ExecuteExchange() {
    // Saved first, because the slider reset and CalculateMaxExchangeAmount below overwrite the
    // field.
    const int chosen = _currentExchangeAmount;
    if (Host::Slider* slider = _exchangeSlider.Get()) {
        _currentExchangeAmount = _autoSelectMaxAmount && _maxExchangeAmount > 0 ? _maxExchangeAmount : 0;
        slider->SetValueWithoutNotify(static_cast<float>(_currentExchangeAmount));
    }
    CalculateMaxExchangeAmount();
    RefreshUI();
    Qor::D::Log("兑换成功：{0}个{1}兑换{2}个{3}", chosen * _exchangeRatio, NameOf(_exchangeResourceId),
                _currentExchangeAmount, NameOf(_targetResourceId));
}

// Acts only while not even one exchange is affordable. It asks the HUD for the nearest Iron node
// and moves the preview camera there; a missing manager, scene, HUD or node ends it quietly.
void UI_Exchange::OnClickExchangeIcon() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Exchange_OnClickExchangeIcon);
    if (_isResourceSufficient) return;
    UIManager* ui = UIManager::I();
    Host::GameObject* scene = ui ? ui->GetScence() : nullptr;
    UI_InGame* hud = scene ? scene->GetComponent<UI_InGame>() : nullptr;
    if (!hud) return;
    Host::GameObject* node = hud->GetNearestObject<ResourceBehavicour>(
        [](ResourceBehavicour* r) { return r->ResourceId() == Brask::GameEnum::ResourceId::Iron; });
    if (node) hud->PreviewCameraFocus(node->transform()->position());
}

void UI_Exchange::OnRequested(const Brask::Domain::ViewRequest& request) {
    InitializeExchange(request.resourceId, request.targetResourceId, request.ratio, Host::Ref<::Unit>(request.unit),
                       request.workshopType, request.flag);
}
