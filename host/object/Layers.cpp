#include "host/object/Layers.h"

#include <array>

namespace Host::Layers {

namespace {
std::array<std::string, kCount>& Names() {
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) { return (layer >= 0 && layer < kCount) ? Names()[layer] : std::string(); }

void SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

int GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto nm : names) {
        const int l = NameToLayer(nm);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void ResetNames() {
    auto& n = Names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

}  // namespace Host::Layers
