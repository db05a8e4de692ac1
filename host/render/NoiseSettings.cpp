#include "host/render/NoiseSettings.h"

#include <algorithm>

namespace Host {

namespace {
// Every profile alive, in the order made: assets outlive hosts, so the list is the process's.
std::vector<NoiseSettings*>& Alive() {
    static std::vector<NoiseSettings*> alive;
    return alive;
}
}  // namespace

const TypeRegistration NoiseSettings::reflection_ =
    RegisterType<NoiseSettings>("Host.NoiseSettings").Base<DataAsset>().Module("Host");

NoiseSettings::NoiseSettings() {
    Alive().push_back(this);
}

NoiseSettings::~NoiseSettings() {
    std::erase(Alive(), this);
}

std::vector<NoiseSettings*> NoiseSettings::Loaded() {
    std::vector<NoiseSettings*> out;
    for (NoiseSettings* n : Alive())
        if (!n->IsDestroyed()) out.push_back(n);
    return out;
}

}  // namespace Host
