// Qor::UI::QorTab, Qor::UI::QorTabGroup, Qor::UI::QorToggle and Qor::UI::QorToggleExpand: tabs
// are toggles with a tag, a click event and the pages they show while on; their group keeps the
// registered tabs, the current and the default tab, turns tabs on by reference or tag and walks
// to the next or previous one. QorToggleExpand shows one set of children and hides another after a
// toggle state. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Event.h"
#include "host/ui/Toggle.h"

namespace Host {
class RectTransform;
}

namespace Qor::UI {

class QorTabGroup;

class QorTab : public Host::Toggle {
public:
    using PointerTabFunc = Host::Event<QorTab*, Host::PointerEventData&>;

    // The object's name when empty at enabling.
    std::string TabTag;
    // Shown while the tab is on, hidden while off.
    std::vector<Host::Ref<Host::GameObject>> TabPage;
    // Switched on (Activate) and off (DeActivate) while the tab is on, the other way round while off.
    std::vector<Host::Ref<Host::GameObject>> Activate;
    std::vector<Host::Ref<Host::GameObject>> DeActivate;

    PointerTabFunc& TabClick() { return tabClick_; }
    Host::ListenerId AddTabClickEvent(PointerTabFunc::Handler func) { return tabClick_.Add(std::move(func)); }
    void RemoveTabClickEvent(Host::ListenerId id) { tabClick_.Remove(id); }
    // The state without the toggle's value event; the pages follow it.
    void SetIsOnWithoutNotify(bool on);
    QorTabGroup* tabGroup() const { return m_TabGroup.Get(); }

    void SetGroup(Host::ToggleGroup* g) override;
    void OnPointerClick(Host::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void JoinTabGroup();
    void ShowPages(bool on);
    void SetActivated(bool on);
    PointerTabFunc tabClick_;
    Host::Ref<QorTabGroup> m_TabGroup;
};

class QorTabGroup : public Host::ToggleGroup {
public:
    std::vector<Host::Ref<QorTab>> TabList;
    bool isVertical = true;
    Host::Ref<Host::GameObject> Tabs;
    Host::Ref<Host::GameObject> Pages;

    QorTab* CurTab() const { return mCurTab.Get(); }
    void SetCurTab(QorTab* tab) { mCurTab = tab; }
    QorTab* defaultTab() const { return mDefaultTab.Get(); }

    void RegisterTab(QorTab* tab, bool registerToggle);
    void UnregisterTab(QorTab* tab, bool unregisterToggle);
    void AddSingleTabClickEvent(QorTab* tab, const void* owner, QorTab::PointerTabFunc::Handler onTabClick);
    // Removes the handlers added under `owner`.
    void RemoveSingleTabClickEvent(QorTab* tab, const void* owner);
    void AddTabsClickEvent(const void* owner, const QorTab::PointerTabFunc::Handler& onTabClick);
    void RemoveTabsClickEvent(const void* owner);
    // Makes `tab` the current one and switches it on; `onTurnOn` runs one frame later.
    void TurnTabOn(QorTab* tab, std::function<void()> onTurnOn = {});
    void TurnTabOn(std::string_view tabTag, std::function<void()> onTurnOn = {});
    void SetDefaultTabOn(std::string_view tabTag);
    void SetDefaultTabOn(QorTab* tab) { mDefaultTab = tab; }
    QorTab* GetTab(std::string_view tabTag) const;
    QorTab* FindNextTab() const;
    QorTab* FindPreviousTab() const;
    // Nothing to do.
    void SubTab(int /*index*/) {}

protected:
    void Start() override;

private:
    int IndexOfCurrent() const;
    Host::Ref<QorTab> mCurTab;
    Host::Ref<QorTab> mDefaultTab;
};

// A toggle of the system's own, adding nothing.
class QorToggle : public Host::Toggle {};

class QorToggleExpand : public Host::Behaviour {
public:
    std::vector<Host::Ref<Host::RectTransform>> ControlChildsOn;
    std::vector<Host::Ref<Host::RectTransform>> ControlChildsOff;

    void RefreshChildrenActiveState(bool isOn);
};

}  // namespace Qor::UI
