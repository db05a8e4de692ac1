#include "game/HotFix/Runtime/ILFixSettings.h"

#include <algorithm>

#include "host/loop/EngineLocal.h"
#include "host/storage/Folders.h"

namespace {
struct Holder {
    explicit Holder(Host::EngineContext&) { settings.m_Data = ILFixSettingData::Get(); }
    ILFixSettings settings;
};
Host::EngineLocal<Holder> gLocal;

const std::vector<std::string>& NoAssemblies() {
    static const std::vector<std::string> none;
    return none;
}
}  // namespace

ILFixSettings* ILFixSettings::Instance() {
    Holder* holder = gLocal.Get();
    return holder ? &holder->settings : nullptr;
}

std::string ILFixSettings::PatchPath() {
    return Host::Folders::Persistent() + "/Patch";
}

const std::vector<std::string>& ILFixSettings::Assemblies() {
    ILFixSettings* self = Instance();
    if (!self) return NoAssemblies();
    if (!self->assembliesBuilt_) {
        self->assemblies_.clear();
        if (self->m_Data) {
            self->assemblies_ = self->m_Data->Assemblies;
            const bool listed = std::find(self->assemblies_.begin(), self->assemblies_.end(), GameModuleName) !=
                                self->assemblies_.end();
            if (self->m_Data->IncludeGameModule && !listed) self->assemblies_.emplace_back(GameModuleName);
        }
        self->assembliesBuilt_ = true;
    }
    return self->assemblies_;
}

std::string ILFixSettings::AssetBundleName() {
    ILFixSettings* self = Instance();
    return self && self->m_Data ? self->m_Data->AssetBundleName : std::string();
}

void ILFixSettings::SetAssetBundleName(std::string value) {
    if (ILFixSettings* self = Instance(); self && self->m_Data) self->m_Data->AssetBundleName = std::move(value);
}

std::string ILFixSettings::OutputFolder() {
    ILFixSettings* self = Instance();
    return self && self->m_Data ? self->m_Data->OutputFolder : std::string();
}

void ILFixSettings::SetOutputFolder(std::string value) {
    if (ILFixSettings* self = Instance(); self && self->m_Data) self->m_Data->OutputFolder = std::move(value);
}

std::string ILFixSettings::PatchPublicKey() {
    ILFixSettings* self = Instance();
    return self && self->m_Data ? self->m_Data->PatchPublicKey : std::string();
}

void ILFixSettings::Clear() {
    if (ILFixSettings* self = Instance()) self->assembliesBuilt_ = false;
}
