/*
 * Switches UI objects on and off in answer to clicks, selection and component lifetime. Most
 * components hook their click handlers in Start or Awake, keep a small piece of state (the last
 * event, a selected flag, the open row) and derive from it which objects are active. Object
 * references are resolved at each use, so an unassigned or destroyed object is skipped.
 */
#include "core/Runtime/UI/SmallComponents.h"

#include "core/Runtime/UI/EventTriggerListener.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

// OnShowEvent is raised when the previous recorded event was a deselect. The base handler runs
// first, so the test sees whatever LastEvent holds after it.
void QorDropdown::OnPointerClick(Host::PointerEventData& eventData) {
    Dropdown::OnPointerClick(eventData);
    if (LastEvent == EventType::Deselect) OnShowEvent.Raise();
    LastEvent = EventType::Point;
}

// A select directly after a click counts as hiding: Point then Select raises OnHideEvent, while
// Deselect then Select raises nothing.
void QorDropdown::OnSelect(Host::BaseEventData& eventData) {
    Dropdown::OnSelect(eventData);
    if (LastEvent == EventType::Point) OnHideEvent.Raise();
    LastEvent = EventType::Select;
}

void QorDropdown::OnDeselect(Host::BaseEventData& eventData) {
    Dropdown::OnDeselect(eventData);
    LastEvent = EventType::Deselect;
}

void QorDropdownTemple::Start() {
    if (Host::GameObject* g = OnShowButton.Get()) g->SetActive(true);
    if (Host::GameObject* g = OnHideButton.Get()) g->SetActive(false);
}

void QorDropdownTemple::OnDestroy() {
    if (Host::GameObject* g = OnShowButton.Get()) g->SetActive(false);
    if (Host::GameObject* g = OnHideButton.Get()) g->SetActive(true);
}

void QorContainerItem::Refresh(bool selected) {
    for (auto* list : {&ControlChilds, &ControlChildsOn})
        for (const auto& r : *list)
            if (Host::RectTransform* t = r.Get()) t->gameObject()->SetActive(selected);
    for (const auto& r : ControlChildsOff)
        if (Host::RectTransform* t = r.Get()) t->gameObject()->SetActive(!selected);
}

// The initial selection is read from the scene: one active object in ControlChilds makes the item
// selected, and then the whole group follows. With flags {off, on} both end up on and
// ControlChildsOff goes off. If ControlChilds is empty, m_Selected keeps its value.
void QorContainerItem::Awake() {
    if (!ControlChilds.empty()) {
        for (const auto& r : ControlChilds)
            if (Host::RectTransform* t = r.Get(); t && t->gameObject()->activeSelf()) {
                m_Selected = true;
                Refresh(true);
                break;
            }
        for (const auto& r : ControlChilds)
            if (Host::RectTransform* t = r.Get()) t->gameObject()->SetActive(m_Selected);
    }
    for (const auto& r : ControlChildsOn)
        if (Host::RectTransform* t = r.Get()) t->gameObject()->SetActive(m_Selected);
    for (const auto& r : ControlChildsOff)
        if (Host::RectTransform* t = r.Get()) t->gameObject()->SetActive(!m_Selected);
    if (auto* listener = gameObject()->GetComponent<EventTriggerListener>())
        listener->onClick().Add(this, [this](Host::GameObject*, Host::PointerEventData&) { Click(); });
}

void QorContainerItem::Click() {
    m_Selected = !m_Selected;
    Refresh(m_Selected);
    if (onSelectedChange) onSelectedChange(m_Selected);
    // The callback may have changed m_Selected through SetSelected or switched the children
    // itself, so the current state is applied again.
    Refresh(m_Selected);
}

void QorContainerItem::SetSelected(bool v) {
    m_Selected = v;
    Refresh(v);
}

void QorContainerItem::OnDestroy() {
    onSelectedChange = nullptr;
}

}  // namespace Qor::UI

// Out-of-range indices give null, which lets the three lists differ in length and lets -1 stand
// for no row.
Host::GameObject* DropDownList::At(const std::vector<Host::Ref<Host::GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

void DropDownList::SetOpen(int index, bool open) {
    if (Host::GameObject* g = At(listViews, index)) g->SetActive(open);
    if (Host::GameObject* g = At(btnHideUps, index)) g->SetActive(open);
    if (Host::GameObject* g = At(btnDropDowns, index)) g->SetActive(!open);
}

// Wires both buttons of each row, closes the rows, then opens the default one. With three rows and
// default 0, row 0 shows its list and hide button, and rows 1 and 2 show their drop-down button.
void DropDownList::Start() {
    currentActiveIndex = defaultListViewIndex;
    for (int i = 0; i < static_cast<int>(btnDropDowns.size()); ++i) {
        for (auto* list : {&btnDropDowns, &btnHideUps}) {
            Host::GameObject* g = At(*list, i);
            if (!g) continue;
            auto* button = g->GetComponent<Host::Button>();
            if (!button) button = g->AddComponent<Host::Button>();
            const bool show = list == &btnDropDowns;
            // i and show are captured by value because the handler outlives the loop.
            button->onClick().Add(this, [this, i, show] {
                if (show)
                    ShowListView(i);
                else
                    HideListView(i);
            });
        }
        SetOpen(i, false);
    }
    if (Host::GameObject* g = At(btnDropDowns, defaultListViewIndex)) g->SetActive(false);
    if (Host::GameObject* g = At(btnHideUps, defaultListViewIndex)) g->SetActive(true);
    ShowListView(defaultListViewIndex);
}

// Closing comes before opening, so showing the row that is already open leaves it open.
void DropDownList::ShowListView(int index) {
    if (currentActiveIndex != -1) SetOpen(currentActiveIndex, false);
    SetOpen(index, true);
    currentActiveIndex = index;
}

// Pass the open row: the record of the open row is cleared whichever index is given.
void DropDownList::HideListView(int index) {
    SetOpen(index, false);
    currentActiveIndex = -1;
}

void BtnDropDown::Start() {
    if (auto* button = gameObject()->GetComponent<Host::Button>())
        button->onClick().Add(this, [this] { OnBtnDropDownClicked(); });
}

void BtnDropDown::OnBtnDropDownClicked() {
    // mIsHiden still holds the state before the click: it starts true, so the first click shows
    // the list and the second hides it.
    if (Host::GameObject* g = ListView.Get()) g->SetActive(mIsHiden);
    mIsHiden = !mIsHiden;
}

void BtnDropDown::ListShowControl(bool showOrHide) {
    if (Host::GameObject* g = ListView.Get()) g->SetActive(showOrHide);
}

void BtnGiftController::Start() {
    _button = gameObject()->GetComponent<Host::Button>();
    if (Host::GameObject* arrow = Host::GameObject::Find("IconArrow")) _arrowTransform = arrow->transform();
    if (Host::Button* b = _button.Get()) b->onClick().Add(this, [this] { OnClick(); });
}

void BtnGiftController::OnClick() {
    // No arrow in the scenes (or gone since): nothing to turn.
    if (Host::Transform* t = _arrowTransform.Get()) t->Rotate({0, 0, 180});
}
