/*
 * Keeps one table of 32 layer names, held as a run setting, and translates between names, indices
 * and bit masks. Lookups scan the table; an empty entry means an unnamed layer.
 */
#include "host/object/Layers.h"

#include <array>

#include "host/base/RunSetting.h"

namespace Host::Layers {

namespace {
using Names = std::array<std::string, kCount>;

// The layers' names; a run may name them for itself.
RunSetting<Names>& TheNames() {
    static RunSetting<Names> names{[] {
        Names n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }()};
    return names;
}

int Find(const Names& names, std::string_view name) {
    // Without this an empty name would match the first unnamed layer, 3 by default.
    if (name.empty()) return -1;
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}
}  // namespace

int NameToLayer(std::string_view name) {
    return TheNames().Read([name](const Names& n) { return Find(n, name); });
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return TheNames().Read([layer](const Names& n) { return n[layer]; });
}

void SetLayerName(int layer, std::string name) {
    // An index out of range is ignored.
    if (layer >= 0 && layer < kCount) TheNames().Update([&](Names& n) { n[layer] = std::move(name); });
}

int GetMask(std::initializer_list<std::string_view> names) {
    return TheNames().Read([names](const Names& n) {
        int mask = 0;
        for (auto nm : names) {
            const int l = Find(n, nm);
            // "Water" and "UI" give 16 | 32 = 48. Layer 31 takes the sign bit, so a mask can be
            // negative.
            if (l >= 0) mask |= 1 << l;
        }
        return mask;
    });
}

}  // namespace Host::Layers
