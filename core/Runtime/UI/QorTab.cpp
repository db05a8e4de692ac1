/*
 * Keeps tabs, their pages and their group in step. A tab joins its group when enabled and leaves
 * when disabled. Value changes reach ShowPages through the listener added in Awake, while a silent
 * change calls it directly. A click or TurnTabOn sets the group's current tab, from which the next
 * and previous lookups start.
 */
#include "core/Runtime/UI/QorTab.h"

#include <algorithm>

#include "core/Runtime/Common/CommonScene.h"
#include "host/base/Log.h"
#include "host/routine/Routine.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

void QorTab::Awake() {
    Toggle::Awake();
    onValueChanged().Add(this, [this](bool on) { ShowPages(on); });
}

void QorTab::OnEnable() {
    Toggle::OnEnable();
    // Filled before joining, so that the group can find the tab by tag as soon as it is listed.
    if (TabTag.empty()) TabTag = gameObject()->name();
    JoinTabGroup();
    // Only the Activate and DeActivate objects are set on enabling; the pages and the graphic's
    // culling wait for ShowPages.
    SetActivated(isOn());
}

void QorTab::SetIsOnWithoutNotify(bool on) {
    Toggle::SetIsOnWithoutNotify(on);
    // The value listener does not run on a silent change, hence the direct call. It uses isOn() as
    // it stands after the base call, not the requested value.
    ShowPages(isOn());
}

void QorTab::OnDisable() {
    if (QorTabGroup* g = m_TabGroup.Get()) g->UnregisterTab(this, true);
    Toggle::OnDisable();
}

void QorTab::SetGroup(Host::ToggleGroup* g) {
    if (QorTabGroup* old = m_TabGroup.Get(); old && old != g) {
        // Only the tab list entry is removed; the toggle registration is left to the base SetGroup
        // below.
        old->UnregisterTab(this, false);
        m_TabGroup = nullptr;
    }
    Toggle::SetGroup(g);
    // An inactive tab joins later, in OnEnable.
    if (isActiveAndEnabled()) JoinTabGroup();
}

void QorTab::JoinTabGroup() {
    // A plain toggle group fails the cast and the tab then joins no tab list.
    if (auto* tg = dynamic_cast<QorTabGroup*>(group())) {
        m_TabGroup = tg;
        tg->RegisterTab(this, true);
    }
}

void QorTab::ShowPages(bool on) {
    for (const auto& r : TabPage)
        if (Host::GameObject* g = r.Get()) g->SetActive(on);
    // The tab's own graphic steps back while its page shows.
    if (Host::Graphic* g = targetGraphic()) g->SetCull(on);
    SetActivated(on);
}

void QorTab::SetActivated(bool on) {
    for (const auto& r : Activate)
        if (Host::GameObject* g = r.Get()) g->SetActive(on);
    for (const auto& r : DeActivate)
        if (Host::GameObject* g = r.Get()) g->SetActive(!on);
}

void QorTab::OnPointerClick(Host::PointerEventData& eventData) {
    // The base handles the click first, so tabClick_ handlers see the toggle's new state and the
    // new current tab.
    Toggle::OnPointerClick(eventData);
    if (QorTabGroup* g = m_TabGroup.Get()) g->SetCurTab(this);
    tabClick_.Raise(this, eventData);
}

void QorTabGroup::RegisterTab(QorTab* tab, bool registerToggle) {
    if (!tab) return;
    if (registerToggle) RegisterToggle(tab);
    // Both OnEnable and SetGroup can register the same tab; a second entry would make the next and
    // previous walks meet it twice.
    if (std::none_of(TabList.begin(), TabList.end(), [tab](const Host::Ref<QorTab>& t) { return t.Get() == tab; }))
        TabList.emplace_back(tab);
}

void QorTabGroup::UnregisterTab(QorTab* tab, bool unregisterToggle) {
    if (!tab) return;
    if (unregisterToggle) UnregisterToggle(tab);
    std::erase_if(TabList, [tab](const Host::Ref<QorTab>& t) { return t.Get() == tab; });
}

void QorTabGroup::AddSingleTabClickEvent(QorTab* tab, const void* owner, QorTab::PointerTabFunc::Handler onTabClick) {
    if (tab) tab->TabClick().Add(owner, std::move(onTabClick));
}

void QorTabGroup::RemoveSingleTabClickEvent(QorTab* tab, const void* owner) {
    if (tab) tab->TabClick().RemoveAll(owner);
}

void QorTabGroup::AddTabsClickEvent(const void* owner, const QorTab::PointerTabFunc::Handler& onTabClick) {
    // Reaches the tabs registered at this moment; one that joins later does not get the handler.
    for (const auto& r : TabList) AddSingleTabClickEvent(r.Get(), owner, onTabClick);
}

void QorTabGroup::RemoveTabsClickEvent(const void* owner) {
    for (const auto& r : TabList) RemoveSingleTabClickEvent(r.Get(), owner);
}

namespace {
// The function is taken by value so that it lives in the coroutine across the yield; a reference
// could dangle by the next frame.
Host::Routine NextFrame(std::function<void()> fn) {
    co_yield nullptr;
    fn();
}
}  // namespace

void QorTabGroup::TurnTabOn(QorTab* tab, std::function<void()> onTurnOn) {
    if (!tab) {
        Host::Log::Error("Tab can not be null");
        return;
    }
    if (!IsRegistered(tab)) {
        Host::Log::Error("Tab " + tab->gameObject()->name() + " is not part of this tag group, path: " +
                         Common::GetHierarchyPath(tab->transform()));
        return;
    }
    mCurTab = tab;
    tab->SetIsOn(true);
    // Setting a tab that is already on may change nothing, so the group is told explicitly to
    // switch the others off.
    NotifyToggleOn(tab, true);
    if (onTurnOn) StartCoroutine(NextFrame(std::move(onTurnOn)));
}

void QorTabGroup::TurnTabOn(std::string_view tabTag, std::function<void()> onTurnOn) {
    // An unknown tag arrives as null and ends in the error log, without a change of tab.
    TurnTabOn(GetTab(tabTag), std::move(onTurnOn));
}

void QorTabGroup::SetDefaultTabOn(std::string_view tabTag) {
    // An unknown tag keeps the previous default.
    if (QorTab* t = GetTab(tabTag)) mDefaultTab = t;
}

QorTab* QorTabGroup::GetTab(std::string_view tabTag) const {
    for (const auto& r : TabList)
        if (QorTab* t = r.Get(); t && t->TabTag == tabTag) return t;
    return nullptr;
}

int QorTabGroup::IndexOfCurrent() const {
    const QorTab* cur = mCurTab.Get();
    if (!cur) return -1;
    for (std::size_t i = 0; i < TabList.size(); ++i)
        if (TabList[i].Get() == cur) return static_cast<int>(i);
    return -1;
}

QorTab* QorTabGroup::FindNextTab() const {
    const int i = IndexOfCurrent();
    if (i < 0) return nullptr;
    // Wraps at the end: with 3 tabs, index 2 leads to 0. A lone tab is its own neighbour.
    return TabList[(i + 1) % TabList.size()].Get();
}

QorTab* QorTabGroup::FindPreviousTab() const {
    const int i = IndexOfCurrent();
    if (i < 0) return nullptr;
    const int n = static_cast<int>(TabList.size());
    // Adding n keeps the remainder from going negative: for index 0 of 3, (0 - 1 + 3) % 3 = 2,
    // whereas -1 % 3 is -1 in C++.
    return TabList[(i - 1 + n) % n].Get();
}

void QorTabGroup::Start() {
    ToggleGroup::Start();
    QorTab* tab = mDefaultTab.Get();
    if (!tab) return;
    // Off first, so that its change notifications run even when it was on.
    const bool keep = allowSwitchOff();
    // A group that requires one toggle on could refuse to switch this one off, so that is allowed
    // briefly and then restored.
    SetAllowSwitchOff(true);
    tab->SetIsOn(false);
    SetAllowSwitchOff(keep);
    TurnTabOn(tab);
}

void QorToggleExpand::RefreshChildrenActiveState(bool isOn) {
    // Objects already in the wanted state are skipped, which spares them a redundant SetActive.
    // With isOn true this list is shown and the one below hidden.
    for (const auto& r : ControlChildsOn)
        if (Host::RectTransform* t = r.Get(); t && t->gameObject()->activeSelf() != isOn) t->gameObject()->SetActive(isOn);
    for (const auto& r : ControlChildsOff)
        if (Host::RectTransform* t = r.Get(); t && t->gameObject()->activeSelf() == isOn) t->gameObject()->SetActive(!isOn);
}

}  // namespace Qor::UI
