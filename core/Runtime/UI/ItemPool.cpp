/*
 * Hands out clones of one template and takes them back, so that a list can reuse items instead of
 * cloning afresh. Init has to come first, since it stores the template and the settings that later
 * clones receive. GetItem looks in the temporary list, then in the pooled list, and clones only
 * when neither holds a live item. RecycleItem fills the temporary list and ClearTmpRecycledItem
 * moves it on into the pooled one. Both lists hold references, so an item destroyed elsewhere is
 * dropped when it is met.
 */
#include "core/Runtime/UI/ItemPool.h"

#include "core/Runtime/UI/QorLoopListViewItem.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

namespace {
struct ItemIds {
    explicit ItemIds(Host::EngineContext&) {}
    int count = 0;
};
Host::EngineLocal<ItemIds> itemIds;

int NextItemId() {
    ItemIds* ids = itemIds.Get();
    // Counts up before returning, so the first id is 1 and 0 means there was no counter.
    return ids ? ++ids->count : 0;
}

// Takes the last live item of `list`; none when it holds none (destroyed ones are dropped).
QorLoopListViewItem* PopLast(std::vector<Host::Ref<QorLoopListViewItem>>& list) {
    while (!list.empty()) {
        QorLoopListViewItem* item = list.back().Get();
        list.pop_back();
        if (item) return item;
    }
    return nullptr;
}
}  // namespace

int ItemPool::CurItemIdCount() {
    const ItemIds* ids = itemIds.Peek();
    return ids ? ids->count : 0;
}

void ItemPool::Init(Host::GameObject* templateObj, float padding, float startPosOffset, int createCount,
                    Host::RectTransform* parent) {
    m_PrefabObj = templateObj;
    m_PrefabName = templateObj ? templateObj->name() : std::string();
    m_Padding = padding;
    m_StartPosOffset = startPosOffset;
    m_InitialCreateCount = createCount;
    m_ItemParent = parent;
    // Must precede the cloning, because CreateItem counts on a clone that starts inactive.
    if (templateObj) templateObj->SetActive(false);
    for (int i = 0; i < createCount; ++i) {
        QorLoopListViewItem* item = CreateItem();
        if (!item) break;
        // CreateItem returns an active item, so one made for stock is switched off here.
        item->gameObject()->SetActive(false);
        m_PooledItemList.emplace_back(item);
    }
}

QorLoopListViewItem* ItemPool::GetItem() {
    const int id = NextItemId();
    // The temporary list goes first: its items are still active, so taking one avoids switching an
    // object off and on.
    QorLoopListViewItem* item = PopLast(m_TmpPooledItemList);
    if (!item) item = PopLast(m_PooledItemList);
    if (item)
        item->gameObject()->SetActive(true);
    else
        item = CreateItem();
    if (!item) return nullptr;
    item->Padding = m_Padding;
    item->ItemId = id;
    return item;
}

void ItemPool::RecycleItem(QorLoopListViewItem* item) {
    m_TmpPooledItemList.emplace_back(item);
}

void ItemPool::ClearTmpRecycledItem() {
    for (const Host::Ref<QorLoopListViewItem>& ref : m_TmpPooledItemList) {
        if (QorLoopListViewItem* item = ref.Get()) {
            item->gameObject()->SetActive(false);
            m_PooledItemList.push_back(ref);
        }
    }
    m_TmpPooledItemList.clear();
}

void ItemPool::DestroyAllItem() {
    // Merges the waiting items into the pooled list, so that the loop below reaches both kinds.
    ClearTmpRecycledItem();
    Host::World* world = Host::World::Current();
    for (const Host::Ref<QorLoopListViewItem>& ref : m_PooledItemList)
        if (QorLoopListViewItem* item = ref.Get(); item && world) world->DestroyImmediate(item->gameObject());
    m_PooledItemList.clear();
}

QorLoopListViewItem* ItemPool::CreateItem() {
    Host::GameObject* prefab = m_PrefabObj.Get();
    Host::RectTransform* parent = m_ItemParent.Get();
    if (!prefab) return nullptr;
    // The template is inactive: the clone starts inactive too and is switched on below.
    Host::GameObject* go = Host::Instantiate(
        prefab, {.parent = parent, .position = Host::Vector3{}, .rotation = Host::Quaternion::identity()});
    if (!go) return nullptr;
    go->SetActive(true);
    if (auto* rt = dynamic_cast<Host::RectTransform*>(go->transform())) {
        rt->SetLocalScale({1, 1, 1});
        rt->SetAnchoredPosition({0, 0});
        // Only z is zeroed; x and y are read back to keep the anchored position just set.
        rt->SetLocalPosition({rt->localPosition().x, rt->localPosition().y, 0});
        rt->SetLocalEulerAngles({0, 0, 0});
    }
    auto* item = go->GetComponent<QorLoopListViewItem>();
    if (!item) item = go->AddComponent<QorLoopListViewItem>();
    item->ItemPrefabName = m_PrefabName;
    item->StartPosOffset = m_StartPosOffset;
    return item;
}

}  // namespace Qor::UI
