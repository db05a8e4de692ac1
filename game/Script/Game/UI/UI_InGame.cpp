#include "game/Script/Game/UI/UI_InGame.h"

#include <algorithm>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Qor::D;

const Host::TypeRegistration UI_InGame::reflection_ =
    Host::RegisterType<UI_InGame>("UI_InGame")
        .Base<Host::Behaviour>()
        .Field("_resourceIconPrefab", &UI_InGame::_resourceIconPrefab)
        .Field("_resourceContainer", &UI_InGame::_resourceContainer)
        .Field("_resourceContainerFather", &UI_InGame::_resourceContainerFather)
        .Field("_taskResShowNumMax", &UI_InGame::_taskResShowNumMax)
        .Field("_taskResShowBtn", &UI_InGame::_taskResShowBtn)
        .Method("ToggleResShowNum", &UI_InGame::ToggleResShowNum);

namespace {

ResourceManager* Store() {
    PlayerManager* player = PlayerManager::I();
    return player ? &player->resourceManager : nullptr;
}

}  // namespace

void UI_InGame::Start() {
    Init();
    if (EventManager* events = EventManager::I()) {
        events->StartListening("ShowTaskInfo", {this, &UI_InGame::ShowTaskInfo});
        events->StartListening("UpdateResource", {this, &UI_InGame::UpdateResource});
        subscribed_ = true;
    }
    StartCoroutineSafely(DelayedShowTaskInfo());
    StartCoroutineSafely(ShowEnterGameTimeLine());
}

void UI_InGame::OnDestroy() {
    if (EventManager* events = EventManager::I(); events && subscribed_) {
        events->StopListening("ShowTaskInfo", {this, &UI_InGame::ShowTaskInfo});
        events->StopListening("UpdateResource", {this, &UI_InGame::UpdateResource});
    }
    subscribed_ = false;
    for (auto& [id, icon] : _resourceItems)
        if (Host::GameObject* g = icon.Get()) g->world().Destroy(g);
    _resourceItems.clear();
}

void UI_InGame::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_Init);
    if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics())
        statistics->TraceUserEvent("EnterGameMap", "Init", PlayerManager::GetBaseInfo());
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowTaskTips");
    const ResourceManager* store = Store();
    const int kinds = store ? static_cast<int>(store->resources.size()) : 0;
    _currentResShowNum =
        _taskResShowNumMax < MIN_RES_SHOW_NUM ? MIN_RES_SHOW_NUM : std::min(_taskResShowNumMax, kinds);
    InitResource();
    UpdateTaskResShowBtnVisibility();
    if (Host::GameObject* father = _resourceContainerFather.Get()) father->SetActive(!_resourceItems.empty());
}

Host::RoutineHandle UI_InGame::StartCoroutineSafely(Host::Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        D::Warning("UI_InGame: 协程无法启动，HUD 所在的场景对象未激活");
        return {};
    }
    return StartCoroutine(std::move(routine));
}

Host::Routine UI_InGame::DelayedShowTaskInfo() {
    co_yield Host::WaitForSeconds(0.1f);
    ShowTaskInfo(nullptr);
}

Host::Routine UI_InGame::ShowEnterGameTimeLine() {
    co_yield Host::WaitForSeconds(0.1f);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("OnEnterGame");
}

void UI_InGame::ShowTaskInfo(EventData* /*data*/) {}

// ---- the resource bar ----

Host::Transform* UI_InGame::GetResourceIconTransform(ResourceId resourceId) const {
    BRASK_PATCH_HOOK(PatchNo::UI_InGame_GetResourceIconTransform, Host::Transform*, resourceId);
    if (const auto it = _resourceItems.find(resourceId); it != _resourceItems.end())
        if (Host::GameObject* icon = it->second.Get()) return icon->transform();
    return _resourceContainer.Get();
}

void UI_InGame::InitResource() {
    for (auto& [id, icon] : _resourceItems)
        if (Host::GameObject* g = icon.Get()) g->world().Destroy(g);
    _resourceItems.clear();
    if (ResourceManager* store = Store()) {
        std::vector<Resource> shown;
        for (const Resource& r : store->resources)
            if (r.amount > 0) shown.push_back(r);
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Resource& a, const Resource& b) { return a.resourceId > b.resourceId; });
        for (const Resource& r : shown) CreateResourceIcon(r.resourceId, r.amount);
    }
    UpdateResourceVisibility();
}

void UI_InGame::CreateResourceIcon(ResourceId id, int amount) {
    Host::Transform* container = _resourceContainer.Get();
    if (!_resourceIconPrefab || !container) return;
    Host::InstantiateOptions options;
    options.parent = container;
    Host::GameObject* copy = Host::Instantiate(*_resourceIconPrefab, options);
    if (!copy) return;
    if (const auto it = _resourceItems.find(id); it != _resourceItems.end())
        if (Host::GameObject* former = it->second.Get()) former->world().Destroy(former);
    _resourceItems[id] = copy;
    if (ResourceIcon* icon = copy->GetComponent<ResourceIcon>()) {
        if (Host::Image* image = icon->icon.Get()) image->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(id)));
        if (Host::Text* text = icon->numText.Get()) text->SetText(std::to_string(amount));
    }
}

void UI_InGame::UpdateResourceAmount(ResourceId id, int amount) {
    const auto it = _resourceItems.find(id);
    if (it == _resourceItems.end() || !it->second) return;
    if (ResourceIcon* icon = it->second->GetComponent<ResourceIcon>())
        if (Host::Text* text = icon->numText.Get()) text->SetText(std::to_string(amount));
}

void UI_InGame::RemoveResourceIcon(ResourceId id) {
    const auto it = _resourceItems.find(id);
    if (it == _resourceItems.end()) return;
    if (Host::GameObject* g = it->second.Get()) g->world().Destroy(g);
    _resourceItems.erase(it);
}

void UI_InGame::UpdateResource(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_UpdateResource, data);
    const auto id = data->GetParameter<ResourceId>("resourceId");
    const int amount = data->GetParameter<int>("amount");
    ResourceManager* store = Store();
    const Resource* entry = store ? store->GetResourceById(id) : nullptr;
    if (!entry) return;
    if (amount < 1) {
        if (entry->amount > 0)
            UpdateResourceAmount(id, entry->amount);
        else
            RemoveResourceIcon(id);
        SortRemainingResources();
    } else {
        if (_resourceItems.count(id))
            UpdateResourceAmount(id, entry->amount);
        else
            CreateResourceIcon(id, entry->amount);
        SortResourcesWithPriority(id);
    }
    if (Host::GameObject* father = _resourceContainerFather.Get()) father->SetActive(!_resourceItems.empty());
    UpdateTaskResShowBtnVisibility();
    UpdateResourceVisibility();
}

void UI_InGame::ApplyOrder(std::vector<ResourceId> ids) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (Host::GameObject* g = _resourceItems[ids[i]].Get()) g->transform()->SetSiblingIndex(static_cast<int>(i));
    UpdateResourceVisibility();
}

void UI_InGame::SortResourcesWithPriority(ResourceId first) {
    std::vector<ResourceId> ids;
    if (_resourceItems.count(first)) ids.push_back(first);
    for (auto it = _resourceItems.rbegin(); it != _resourceItems.rend(); ++it)
        if (it->first != first) ids.push_back(it->first);
    ApplyOrder(std::move(ids));
}

void UI_InGame::SortRemainingResources() {
    std::vector<ResourceId> ids;
    for (auto it = _resourceItems.rbegin(); it != _resourceItems.rend(); ++it) ids.push_back(it->first);
    ApplyOrder(std::move(ids));
}

std::vector<UI_InGame::ResourceId> UI_InGame::ResourceOrder() const {
    std::vector<std::pair<int, ResourceId>> placed;
    for (const auto& [id, icon] : _resourceItems)
        placed.emplace_back(icon ? icon->transform()->GetSiblingIndex() : 0, id);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ResourceId> ids;
    ids.reserve(placed.size());
    for (const auto& p : placed) ids.push_back(p.second);
    return ids;
}

void UI_InGame::UpdateResourceVisibility() {
    if (_resourceItems.empty()) return;
    const std::vector<ResourceId> ids = ResourceOrder();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (Host::GameObject* g = _resourceItems[ids[i]].Get()) g->SetActive(static_cast<int>(i) < _currentResShowNum);
    if (Host::GameObject* father = _resourceContainerFather.Get())
        if (auto* rect = dynamic_cast<Host::RectTransform*>(father->transform())) Host::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UI_InGame::ToggleResShowNum() {
    const int count = static_cast<int>(_resourceItems.size());
    if (count <= MIN_RES_SHOW_NUM) return;
    _currentResShowNum = _currentResShowNum == MIN_RES_SHOW_NUM ? count : MIN_RES_SHOW_NUM;
    UpdateResourceVisibility();
}
