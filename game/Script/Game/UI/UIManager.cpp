/*
 * Turns view names into live instances and keeps uiList, the record of what was opened. Calls come
 * in directly or, while the component is enabled, through the viewAskedFor and viewDismissed
 * events; both ways end in OpenView and CloseView. An entry does not keep its view alive, so a
 * view destroyed elsewhere leaves a stale entry behind, which IsViewOpen skips and GetOpenView
 * erases. Opened buttons get an interceptor that calls back into PlayUIButtonSound.
 */
#include "game/Script/Game/UI/UIManager.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/UI/DialogueSystem.h"
#include "game/Script/Game/UI/UIButtonSoundInterceptor.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Button.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::TypeRegistration kUI =
    Host::RegisterType<UI>("UI").Field("name", &UI::name).Field("uiPerfab", &UI::uiPerfab);
const Host::TypeRegistration kUIManager = Host::RegisterType<UIManager>("UIManager")
                                              .Base<Host::Behaviour>()
                                              .Field("enableUISound", &UIManager::enableUISound)
                                              .Field("uiButtonSoundName", &UIManager::uiButtonSoundName)
                                              .Field("uiButtonSoundVolume", &UIManager::uiButtonSoundVolume)
                                              .Field("uis", &UIManager::uis)
                                              .Field("scence", &UIManager::scence)
                                              .Field("joystick", &UIManager::joystick)
                                              .Field("root", &UIManager::root)
                                              .Field("canvas", &UIManager::canvas)
                                              .Method("OpenTutorial", &UIManager::OpenTutorial)
                                              .Method("OpenDialog", &UIManager::OpenDialog);
}  // namespace

UIManager::UIManager() {
    // Published at construction, not in OnEnable, so a disabled manager still answers for its open
    // views and canvas. OnDestroy withdraws under the same `this` key.
    if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) events->facts.Publish(this, this);
}

void UIManager::OnEnable() {
    Brask::Domain::Events* events = Brask::Domain::Events::Get();
    if (!events) return;
    // Both handlers capture `this` and are registered under it as the key, which is how OnDisable
    // removes them; a handler left behind would outlive the manager.
    events->viewAskedFor.Add(this, [this](Brask::Domain::ViewRequest& request) { OnViewAskedFor(request); });
    events->viewDismissed.Add(this, [this](Host::GameObject* view) { CloseView(view); });
}

void UIManager::OnDisable() {
    if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) {
        events->viewAskedFor.RemoveAll(this);
        events->viewDismissed.RemoveAll(this);
    }
}

void UIManager::OnDestroy() {
    if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) events->facts.Withdraw(this);
}

void UIManager::OnViewAskedFor(Brask::Domain::ViewRequest& request) {
    if (request.view) return;  // another manager opened it
    // The result goes into the request before OnRequested runs, so the view's component can read
    // it there. An unknown name leaves it null, and another manager may still answer.
    request.view = OpenView(request.name);
    if (request.view)
        if (auto* view = request.view->GetComponent<IRequestedView>()) view->OnRequested(request);
}

Host::GameObject* UIManager::OpenView(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::UIManager_OpenView, Host::GameObject*, name);
    // The first entry with the name wins. If that entry has no template the call returns null,
    // even when a later entry of the same name has one.
    const auto found = std::find_if(uis.begin(), uis.end(), [&](const UI& ui) { return ui.name == name; });
    if (found == uis.end() || !found->uiPerfab) return nullptr;
    Host::InstantiateOptions options;
    options.parent = Host::IsAlive(root) ? root->transform() : nullptr;
    options.worldPositionStays = false;
    Host::GameObject* view = Host::Instantiate(*found->uiPerfab, options);
    if (!view) return nullptr;
    AttachButtonListenersToChildren(view->transform());
    // The name is copied because the caller's string_view may not outlive this call.
    uiList.push_back({view->GetInstanceID(), view, std::string(name)});
    return view;
}

// Walks the whole subtree depth first. With children A (a button) and B holding C (a button), A
// gets its interceptor first, then C. The check for an existing interceptor keeps a second walk
// from doubling the click sound.
void UIManager::AttachButtonListenersToChildren(Host::Transform* parent) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_AttachButtonListenersToChildren);
    if (!Host::IsAlive(parent)) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        Host::Transform* child = parent->GetChild(i);
        Host::GameObject* object = child->gameObject();
        if (object->GetComponent<Host::Button>() && !object->GetComponent<UIButtonSoundInterceptor>())
            object->AddComponent<UIButtonSoundInterceptor>();
        AttachButtonListenersToChildren(child);
    }
}

void UIManager::OpenDialog(int id) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_OpenDialog, id);
    Host::GameObject* view = OpenView("Dialogue");
    if (!view) return;
    // A "Dialogue" view without a DialogueSystem stays open, with no dialogue started.
    if (auto* dialogue = view->GetComponent<DialogueSystem>()) dialogue->StartDialogue(id);
}

void UIManager::OpenTutorial() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_OpenTutorial);
    OpenView("Tutorial");
}

// Matches by instance id and gives end() for a null or destroyed view. The iterator holds only
// until uiList next changes.
std::vector<UIManager::Opened>::iterator UIManager::FindOpened(Host::GameObject* view) {
    if (!Host::IsAlive(view)) return uiList.end();
    const int id = view->GetInstanceID();
    return std::find_if(uiList.begin(), uiList.end(), [&](const Opened& e) { return e.id == id; });
}

void UIManager::CloseView(Host::GameObject* view) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_CloseView);
    const auto found = FindOpened(view);
    if (found == uiList.end()) return;
    // The entry goes first, so anything that runs during the destruction no longer finds the view
    // listed, and a repeated close does nothing.
    uiList.erase(found);
    view->world().Destroy(view);
}

void UIManager::Close(Host::GameObject* view) {
    if (!view) return;
    // With a manager present, CloseView decides, so a view it has no entry for is not destroyed
    // here.
    if (UIManager* ui = I())
        ui->CloseView(view);
    else
        view->world().Destroy(view);
}

void UIManager::RemoveUIReference(Host::GameObject* view) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_RemoveUIReference);
    const auto found = FindOpened(view);
    if (found == uiList.end()) return;
    uiList.erase(found);
    // The name can still be read: FindOpened matches only live views, and erasing the entry does
    // not destroy the object.
    Qor::D::Log("[UIManager] 移除UI引用: " + view->name());
}

bool UIManager::IsViewOpen(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::UIManager_IsViewOpen, bool, name);
    return std::any_of(uiList.begin(), uiList.end(), [&](const Opened& e) { return e.name == name && Shown(e); });
}

Host::GameObject* UIManager::GetOpenView(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::UIManager_GetOpenView, Host::GameObject*, name);
    // For entries Shop (destroyed), Tutorial, Shop (active), asking for "Shop" erases the first,
    // steps over the second and returns the third. Entries after the hit are not examined.
    for (auto it = uiList.begin(); it != uiList.end();) {
        if (it->name != name) {
            ++it;
        } else if (Shown(*it)) {
            return it->view.Get();
        } else {
            // erase returns the next entry, so this branch must not advance the iterator as well.
            // A view dropped for being inactive still exists, but CloseView no longer knows it.
            it = uiList.erase(it);
        }
    }
    return nullptr;
}

void UIManager::SetTimeScale(float value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_SetTimeScale, value);
    // The scale is global and no earlier value is kept. Closing a view does not restore it, so
    // whoever sets 0 must set 1 again.
    Host::Time::SetTimeScale(value);
}

void UIManager::PlayUIButtonSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_PlayUIButtonSound);
    if (!enableUISound) return;
    if (SoundManager* sound = SoundManager::I())
        sound->PlaySoundEffectWithVolume(uiButtonSoundName, uiButtonSoundVolume);
}

void UIManager::SetUISoundEnabled(bool value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_SetUISoundEnabled, value);
    enableUISound = value;
}

void UIManager::SetUIButtonSoundName(std::string_view value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_SetUIButtonSoundName, value);
    uiButtonSoundName = std::string(value);
}

void UIManager::SetUIButtonSoundVolume(float value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UIManager_SetUIButtonSoundVolume, value);
    // 1.5 is stored as 1 and -0.2 as 0. Writing the public field directly skips this limit.
    uiButtonSoundVolume = std::clamp(value, 0.0f, 1.0f);
}
