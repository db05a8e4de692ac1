// Qor::UI::ItemPosMgr: the size and position index of a recycling list: one size per item (its
// extent along the scroll axis plus its padding) in groups of 100, so that a size change makes
// only its own group's offsets and the group boundaries after it stale, and lookups bisect over
// groups and then inside one. Owned by one list view; main thread.
#pragma once

#include <array>
#include <vector>

namespace Qor::UI {

class QorItemSizeGroup {
public:
    static constexpr int Capacity = 100;

    QorItemSizeGroup(int index, float itemDefaultSize);

    float groupSize = 0.0f;
    float groupStartPos = 0.0f;
    float groupEndPos = 0.0f;
    int groupIndex = 0;

    bool IsDirty() const { return m_DirtyBeginIndex < m_ItemCount; }
    int ItemCount() const { return m_ItemCount; }
    // The change of the group's size (new - old); 0 when the slot already held `size`.
    float SetItemSize(int index, float size);
    void SetItemCount(int count);
    void UpdateAllItemStartPos();
    // From the content start.
    float GetItemStartPos(int index) const { return groupStartPos + m_ItemStartPosArray[index]; }
    float GetItemSize(int index) const { return m_ItemSizeArray[index]; }
    // `pos` relative to the group start; -1 when no slot covers it.
    int GetItemIndexByPos(float pos) const;

private:
    void Init();
    void ComputeGroupSize();

    std::array<float, Capacity> m_ItemSizeArray{};
    std::array<float, Capacity> m_ItemStartPosArray{};
    int m_ItemCount = Capacity;
    int m_DirtyBeginIndex = Capacity;
    float m_ItemDefaultSize = 0.0f;
};

class ItemPosMgr {
public:
    static constexpr int ItemMaxCountPerGroup = QorItemSizeGroup::Capacity;

    explicit ItemPosMgr(float itemDefaultSize) : m_ItemDefaultSize(itemDefaultSize) {}

    float totalSize = 0.0f;

    // Sizes the index for `maxCount` (not negative) items; groups that stay keep their sizes.
    void SetItemMaxCount(int maxCount);
    // The item's group must exist (the index below the count given to SetItemMaxCount).
    void SetItemSize(int itemIndex, float size);
    // Offset of the item's start from the content start (brings everything up to date first).
    float GetItemPos(int itemIndex);
    // The item covering content offset `pos` and its start offset; (0, 0) when none does.
    void GetItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos);
    // Brings stale group offsets up to date: all of them, or at most two groups.
    void Update(bool updateAll);

    int GroupCount() const { return static_cast<int>(m_ItemSizeGroupList.size()); }
    const QorItemSizeGroup& Group(int g) const { return m_ItemSizeGroupList[g]; }
    int DirtyBeginIndex() const { return m_DirtyBeginIndex; }

private:
    std::vector<QorItemSizeGroup> m_ItemSizeGroupList;
    int m_DirtyBeginIndex = 2147483647;
    float m_ItemDefaultSize;
};

}  // namespace Qor::UI
