// Named layers (0-31) and layer masks. The first layers have the engine's usual names; a project
// may name the rest, for its run (named while a host runs, the names go with it). Main thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Host::Layers {

inline constexpr int kCount = 32;

// -1 when no layer has that name.
int NameToLayer(std::string_view name);
// "" for an unnamed layer.
std::string LayerToName(int layer);
void SetLayerName(int layer, std::string name);
// Bit mask of the named layers (unknown names add nothing).
int GetMask(std::initializer_list<std::string_view> names);

}  // namespace Host::Layers
