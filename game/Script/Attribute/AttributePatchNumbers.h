// The patch numbers of the attribute notes (the savable-member note): a patch names the operation
// it replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The savable components, their registry and helpers, and the savable-member note, 1625 to 1699.
inline constexpr int SavableDataAttribute_CustomKey = 1681;
inline constexpr int SavableDataAttribute_SetCustomKey = 1682;
inline constexpr int SavableDataAttribute_Description = 1683;
inline constexpr int SavableDataAttribute_SetDescription = 1684;

}  // namespace Brask::HotFix::PatchNo
