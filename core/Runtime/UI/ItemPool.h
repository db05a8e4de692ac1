// Qor::UI::ItemPool: the clones of one list template. Released items wait active and in place in
// a temporary list until the list's frame work ends (so one released and taken again in the same
// frame is never switched off), then go inactive into the pooled list. Reuse is last in, first
// out. Owned by its list; main thread.
#pragma once

#include <string>
#include <vector>

#include "host/object/Object.h"

namespace Host {
class GameObject;
class RectTransform;
}  // namespace Host

namespace Qor::UI {

class QorLoopListViewItem;

class ItemPool {
public:
    // Hides the template and makes `createCount` clones under `parent`, inactive.
    void Init(Host::GameObject* templateObj, float padding, float startPosOffset, int createCount,
              Host::RectTransform* parent);
    // An active item with the pool's padding and a new ItemId (none when the template is gone).
    QorLoopListViewItem* GetItem();
    // The item stays active where it is until ClearTmpRecycledItem.
    void RecycleItem(QorLoopListViewItem* item);
    void ClearTmpRecycledItem();
    // Destroys the waiting and pooled items at once; shown items are not the pool's.
    void DestroyAllItem();

    const std::string& PrefabName() const { return m_PrefabName; }
    int PooledCount() const { return static_cast<int>(m_PooledItemList.size()); }
    int TmpPooledCount() const { return static_cast<int>(m_TmpPooledItemList.size()); }

    // The serial number the last item handed out got, across the pools of the running host.
    static int CurItemIdCount();

private:
    QorLoopListViewItem* CreateItem();

    Host::Ref<Host::GameObject> m_PrefabObj;
    std::string m_PrefabName;
    int m_InitialCreateCount = 1;
    float m_Padding = 0.0f;
    float m_StartPosOffset = 0.0f;
    std::vector<Host::Ref<QorLoopListViewItem>> m_TmpPooledItemList;
    std::vector<Host::Ref<QorLoopListViewItem>> m_PooledItemList;
    Host::Ref<Host::RectTransform> m_ItemParent;
};

}  // namespace Qor::UI
