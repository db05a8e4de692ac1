/*
 * Keeps item sizes in groups and derives start offsets from them lazily. A size change corrects
 * the group size and the total at once, but only lowers a dirty index in the group and in the
 * manager. Update later walks from the first dirty group, rebuilding offsets inside it and
 * chaining its start to the end of the group before. Position lookups run a full Update first,
 * because their bisection needs current offsets.
 */
#include "core/Runtime/UI/ItemPosMgr.h"

#include <algorithm>

namespace Qor::UI {

QorItemSizeGroup::QorItemSizeGroup(int index, float itemDefaultSize)
    : groupIndex(index), m_ItemDefaultSize(itemDefaultSize) {
    Init();
}

void QorItemSizeGroup::Init() {
    m_ItemSizeArray.fill(m_ItemDefaultSize);
    m_ItemStartPosArray.fill(0.0f);
    m_ItemCount = Capacity;
    groupSize = m_ItemDefaultSize * static_cast<float>(Capacity);
    // With a default size of 0 the zeroed offsets are already right, so nothing is marked dirty.
    m_DirtyBeginIndex = m_ItemDefaultSize != 0.0f ? 0 : Capacity;
}

float QorItemSizeGroup::SetItemSize(int index, float size) {
    const float old = m_ItemSizeArray[index];
    if (old == size) return 0.0f;
    m_ItemSizeArray[index] = size;
    if (index < m_DirtyBeginIndex) m_DirtyBeginIndex = index;
    const float change = size - old;
    groupSize += change;
    return change;
}

void QorItemSizeGroup::SetItemCount(int count) {
    if (count == m_ItemCount) return;
    m_ItemCount = count;
    ComputeGroupSize();
}

void QorItemSizeGroup::ComputeGroupSize() {
    groupSize = 0.0f;
    for (int i = 0; i < m_ItemCount; ++i) groupSize += m_ItemSizeArray[i];
}

void QorItemSizeGroup::UpdateAllItemStartPos() {
    if (!IsDirty()) return;
    // Slot 0 stays at offset 0, so the sums start at slot 1 at the earliest: sizes 10, 20, 30 give
    // offsets 0, 10, 30.
    for (int k = std::max(m_DirtyBeginIndex, 1); k < m_ItemCount; ++k)
        m_ItemStartPosArray[k] = m_ItemStartPosArray[k - 1] + m_ItemSizeArray[k - 1];
    m_DirtyBeginIndex = m_ItemCount;
}

int QorItemSizeGroup::GetItemIndexByPos(float pos) const {
    if (m_ItemCount == 0) return -1;
    int lo = 0;
    int hi = m_ItemCount - 1;
    while (true) {
        const int mid = (lo + hi) / 2;
        const float start = m_ItemStartPosArray[mid];
        // Both ends count as covered, so a position on a shared edge goes to whichever slot is
        // probed first.
        if (start <= pos && pos <= start + m_ItemSizeArray[mid]) return mid;
        if (pos > start + m_ItemSizeArray[mid]) {
            if (mid >= hi) return -1;
            lo = mid + 1;
        } else {
            if (lo >= mid) return -1;
            hi = mid - 1;
        }
    }
}

void ItemPosMgr::SetItemMaxCount(int maxCount) {
    const int q = maxCount / ItemMaxCountPerGroup;
    const int r = maxCount - ItemMaxCountPerGroup * q;
    // A remainder needs one more, partly filled group: 250 items give q = 2, r = 50, so 3 groups
    // with 50 in the last; 200 items give 2 full groups.
    const int wanted = q + (r > 0 ? 1 : 0);
    const int lastCount = r >= 1 ? r : ItemMaxCountPerGroup;
    m_DirtyBeginIndex = 0;
    totalSize = 0.0f;
    // This only shrinks; the prototype group is there because resize needs one for a type without
    // a default constructor.
    if (GroupCount() > wanted) m_ItemSizeGroupList.resize(wanted, QorItemSizeGroup(0, m_ItemDefaultSize));
    while (GroupCount() < wanted) m_ItemSizeGroupList.emplace_back(GroupCount(), m_ItemDefaultSize);
    if (m_ItemSizeGroupList.empty()) return;
    for (int g = 0; g < GroupCount(); ++g)
        m_ItemSizeGroupList[g].SetItemCount(g + 1 < GroupCount() ? ItemMaxCountPerGroup : lastCount);
    for (const QorItemSizeGroup& group : m_ItemSizeGroupList) totalSize += group.groupSize;
}

void ItemPosMgr::SetItemSize(int itemIndex, float size) {
    const int g = itemIndex / ItemMaxCountPerGroup;
    const float change = m_ItemSizeGroupList[g].SetItemSize(itemIndex % ItemMaxCountPerGroup, size);
    if (change != 0.0f && g < m_DirtyBeginIndex) m_DirtyBeginIndex = g;
    totalSize += change;
}

void ItemPosMgr::Update(bool updateAll) {
    const int count = GroupCount();
    if (count == 0 || m_DirtyBeginIndex >= count) return;
    int done = 0;
    for (int g = m_DirtyBeginIndex; g < count; ++g) {
        // Advanced before the work, so an early return after two groups leaves the index at the
        // next stale one.
        m_DirtyBeginIndex = g + 1;
        QorItemSizeGroup& group = m_ItemSizeGroupList[g];
        // Returns at once for a group whose own sizes did not change; its start and end still have
        // to be shifted below.
        group.UpdateAllItemStartPos();
        group.groupStartPos = g == 0 ? 0.0f : m_ItemSizeGroupList[g - 1].groupEndPos;
        group.groupEndPos = group.groupStartPos + group.groupSize;
        if (!updateAll && ++done >= 2) return;
    }
}

float ItemPosMgr::GetItemPos(int itemIndex) {
    Update(true);
    return m_ItemSizeGroupList[itemIndex / ItemMaxCountPerGroup].GetItemStartPos(itemIndex % ItemMaxCountPerGroup);
}

void ItemPosMgr::GetItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos) {
    Update(true);
    index = 0;
    itemPos = 0.0f;
    if (m_ItemSizeGroupList.empty()) return;
    int lo = 0;
    int hi = GroupCount() - 1;
    const QorItemSizeGroup* hit = nullptr;
    while (true) {
        const int mid = (lo + hi) / 2;
        const QorItemSizeGroup& group = m_ItemSizeGroupList[mid];
        if (group.groupStartPos <= pos && pos <= group.groupEndPos) {
            hit = &group;
            break;
        }
        if (group.groupStartPos > pos) {
            if (lo >= mid) break;
            hi = mid - 1;
        } else {
            if (mid >= hi) break;
            lo = mid + 1;
        }
    }
    if (!hit) return;
    // With 300 items of size 10, position 1255 hits group 1 (1000 to 2000); the remainder 255
    // falls in slot 25, giving index 125 and start 1250.
    const int slot = hit->GetItemIndexByPos(pos - hit->groupStartPos);
    if (slot < 0) return;
    index = hit->groupIndex * ItemMaxCountPerGroup + slot;
    itemPos = hit->GetItemStartPos(slot);
}

}  // namespace Qor::UI
