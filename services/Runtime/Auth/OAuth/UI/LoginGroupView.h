// Vyn::OAuth::UI::LoginGroupView: the other-channel login's platform picker, a component on the
// view made from the packaged template "Prefabs/VYNLoginView". When it starts (the first frame
// after it was added, so after the adapter filled it) it builds one item per entry of
// LoginTypeList from "Prefabs/LoginPlatformItem" inside the list content: its icon
// "Images/login_<entry in lower case>" (hidden when there is none), its name, a bind mark shown
// for bound entries in bind mode, 450 by 75 at y -55 - 95 i. A click on an item reports the entry
// (and the bind flag of that moment); the close button destroys the view in bind mode only. Main
// thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/object/Component.h"
#include "host/object/GameObject.h"

namespace Vyn::OAuth::UI {

class LoginGroupView : public Host::Behaviour {
public:
    static constexpr const char* kItemTemplatePath = "Prefabs/LoginPlatformItem";
    static constexpr const char* kIconPrefix = "Images/login_";
    static constexpr const char* kClosePath = "loginContentView/top/closeBtn";
    static constexpr const char* kContentPath = "loginContentView/content/loginContentView/Viewport/Content";

    // The entries, in display order.
    std::vector<std::string> LoginTypeList;
    bool IsBind = false;
    // Run when the close button closes the view (bind mode).
    std::function<void()> CloseAction;
    // Called with the chosen entry and whether it was a bind.
    std::function<void(const std::string& entry, bool bind)> SelectedLoginCallback;

    const std::vector<std::string>& BindedAccounts() const { return _BindedAccounts; }
    // Stores the list and refreshes the bind marks.
    void SetBindedAccounts(std::vector<std::string> accounts);

    // A choice: logs it and reports it (with false for a login, true for a bind).
    void Login(const std::string& entry);
    void Bind(const std::string& entry);
    // Shows the bind mark of every item whose entry is bound, in bind mode; hides it otherwise.
    void UpdateUI();
    // Builds the items (once the template is found).
    void LoadLoginType();

    // The items, in the order of LoginTypeList.
    const std::vector<Host::GameObject*>& Items() const { return _loginItems; }
    Host::GameObject* CloseButton() const { return closeBtn; }

protected:
    void Start() override;

private:
    Host::GameObject* closeBtn = nullptr;
    Host::Transform* _listViewTransform = nullptr;
    std::vector<std::string> _BindedAccounts;
    std::vector<Host::GameObject*> _loginItems;
};

}  // namespace Vyn::OAuth::UI
