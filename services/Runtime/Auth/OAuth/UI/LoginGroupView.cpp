#include "services/Runtime/Auth/OAuth/UI/LoginGroupView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Sprite.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "services/Runtime/Auth/OAuth/UI/LoginItemText.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::OAuth::UI {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// ASCII lower case (the platform names are ASCII; host/base's text helpers share the UI text's name).
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

Host::GameObject* Child(Host::GameObject* parent, const char* path) {
    if (!parent) return nullptr;
    Host::Transform* found = parent->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

}  // namespace

void LoginGroupView::SetBindedAccounts(std::vector<std::string> accounts) {
    _BindedAccounts = std::move(accounts);
    UpdateUI();
}

void LoginGroupView::Login(const std::string& entry) {
    Log("OAuth Login select type " + entry);
    if (SelectedLoginCallback) SelectedLoginCallback(entry, false);
}

void LoginGroupView::Bind(const std::string& entry) {
    Log("OAuth Bind select type " + entry);
    if (SelectedLoginCallback) SelectedLoginCallback(entry, true);
}

void LoginGroupView::UpdateUI() {
    for (std::size_t i = 0; i < LoginTypeList.size() && i < _loginItems.size(); ++i) {
        if (std::find(_BindedAccounts.begin(), _BindedAccounts.end(), LoginTypeList[i]) == _BindedAccounts.end())
            continue;
        if (Host::GameObject* mark = Child(_loginItems[i], "Bind")) mark->SetActive(IsBind);
    }
}

void LoginGroupView::Start() {
    closeBtn = Child(gameObject(), kClosePath);
    Host::GameObject* content = Child(gameObject(), kContentPath);
    _listViewTransform = content ? content->transform() : nullptr;
    LoadLoginType();
    UpdateUI();
    if (closeBtn)
        if (Host::Button* button = closeBtn->GetComponent<Host::Button>())
            button->onClick().Add(gameObject(), [this] {
                // The login view cannot be closed; a bind can be given up.
                if (!IsBind) return;
                std::function<void()> closed = CloseAction;
                Host::World::Current()->Destroy(gameObject());
                if (closed) closed();
            });
}

void LoginGroupView::LoadLoginType() {
    const auto prefab = Host::Resources::Load<Host::Template>(kItemTemplatePath);
    if (!prefab) {
        Log("Not Found LoginPlatformItem Prefab");
        return;
    }
    for (std::size_t i = 0; i < LoginTypeList.size(); ++i) {
        const std::string entry = LoginTypeList[i];
        Host::InstantiateOptions options;
        options.parent = _listViewTransform ? _listViewTransform : transform();
        Host::GameObject* item = Host::Instantiate(*prefab, options);
        if (!item) continue;
        if (Host::GameObject* icon = Child(item, "Icon")) {
            const auto sprite = Host::Resources::Load<Host::Sprite>(kIconPrefix + Lower(entry));
            if (!sprite) {
                icon->SetActive(false);
            } else {
                icon->SetActive(true);
                if (Host::Image* image = icon->GetComponent<Host::Image>()) image->SetSprite(sprite);
            }
        }
        SetItemText(Child(item, "Name"), entry);
        if (Host::GameObject* mark = Child(item, "Bind")) mark->SetActive(false);
        if (Host::Button* button = item->GetComponent<Host::Button>())
            button->onClick().Add(item, [this, entry] {
                if (IsBind)
                    Bind(entry);
                else
                    Login(entry);
            });
        if (auto* rect = dynamic_cast<Host::RectTransform*>(item->transform())) {
            rect->SetSizeDelta({450.0f, 75.0f});
            rect->SetAnchoredPosition({0.0f, -55.0f - 95.0f * static_cast<float>(i)});
        }
        _loginItems.push_back(item);
    }
}

}  // namespace Vyn::OAuth::UI
