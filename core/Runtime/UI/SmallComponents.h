// Small components templates place on UI objects: Qor::UI::QorDropdown (a dropdown reporting its
// list opening and closing) with Qor::UI::QorDropdownTemple (two buttons switched while the list
// exists), DropDownList (expandable lists of which at most one is open), BtnDropDown (a button
// opening and closing one list), BtnGiftController (a button turning an arrow icon),
// Qor::UI::QorContainerItem (an item switching child groups with its selection) and ImageIndex (a
// localization key of an image). Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/ui/Dropdown.h"

namespace Host {
class Button;
class RectTransform;
}  // namespace Host

namespace Qor::UI {

class QorDropdown : public Host::Dropdown {
public:
    enum class EventType { Null = 0, Point = 1, Select = 2, Deselect = 3 };
    Host::Event<> OnShowEvent;
    Host::Event<> OnHideEvent;
    EventType LastEvent = EventType::Null;

    void OnPointerClick(Host::PointerEventData& eventData) override;
    void OnSelect(Host::BaseEventData& eventData) override;
    void OnDeselect(Host::BaseEventData& eventData) override;
};
HOST_ENUM_NAMES(QorDropdown::EventType, Null, Point, Select, Deselect);

class QorDropdownTemple : public Host::Behaviour {
public:
    Host::Ref<Host::GameObject> OnShowButton;
    Host::Ref<Host::GameObject> OnHideButton;

protected:
    void Start() override;
    void OnDestroy() override;
};

class QorContainerItem : public Host::Behaviour {
public:
    std::vector<Host::Ref<Host::RectTransform>> ControlChildsOn;
    std::vector<Host::Ref<Host::RectTransform>> ControlChildsOff;
    std::vector<Host::Ref<Host::RectTransform>> ControlChilds;
    std::function<void(bool)> onSelectedChange;

    bool Selected() const { return m_Selected; }
    // Without the callback.
    void SetSelected(bool v);
    void Click();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh(bool selected);
    bool m_Selected = false;
};

}  // namespace Qor::UI

class DropDownList : public Host::Behaviour {
public:
    std::vector<Host::Ref<Host::GameObject>> btnDropDowns;
    std::vector<Host::Ref<Host::GameObject>> listViews;
    std::vector<Host::Ref<Host::GameObject>> btnHideUps;
    int defaultListViewIndex = 0;
    int currentActiveIndex = -1;

    void ShowListView(int index);
    void HideListView(int index);

protected:
    void Start() override;

private:
    // Entry i of `list`, or null.
    static Host::GameObject* At(const std::vector<Host::Ref<Host::GameObject>>& list, int i);
    void SetOpen(int index, bool open);
};

class BtnDropDown : public Host::Behaviour {
public:
    Host::Ref<Host::GameObject> ListView;

    void OnBtnDropDownClicked();
    void ListShowControl(bool showOrHide);

protected:
    void Start() override;

private:
    bool mIsHiden = true;
};

class BtnGiftController : public Host::Behaviour {
public:
    void OnClick();

protected:
    void Start() override;

private:
    Host::Ref<Host::Button> _button;
    Host::Ref<Host::Transform> _arrowTransform;
};

class ImageIndex : public Host::Behaviour {
public:
    std::string LocalizationIndex;
};
