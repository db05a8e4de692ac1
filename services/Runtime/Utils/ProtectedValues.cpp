#include "services/Runtime/Utils/ProtectedValues.h"

#include "host/storage/Preferences.h"
#include "platform/keystore/ProtectedStore.h"

namespace Vyn::Utils::ProtectedValues {

namespace {
// Moves a value an older install left in the preferences into the store. The preferences lose it
// only once the store has saved it.
void MoveFromPreferences(Platform::ProtectedStore& store, std::string_view key) {
    if (!Host::Preferences::HasKey(key)) return;
    const std::string older = Host::Preferences::GetString(key);
    if (!store.HasKey(key)) {
        store.SetString(key, older);
        if (!store.Save()) return;
    }
    Host::Preferences::DeleteKey(key);
    Host::Preferences::Save();
}
}  // namespace

std::string Get(std::string_view key) {
    Platform::ProtectedStore* store = Platform::ProtectedStore::Current();
    if (!store) return {};
    MoveFromPreferences(*store, key);
    return store->GetString(key);
}

bool Set(std::string_view key, std::string_view value) {
    Platform::ProtectedStore* store = Platform::ProtectedStore::Current();
    if (!store) return false;
    store->SetString(key, value);
    const bool saved = store->Save();
    // A newer value replaces what an older install left.
    if (Host::Preferences::HasKey(key)) {
        Host::Preferences::DeleteKey(key);
        Host::Preferences::Save();
    }
    return saved;
}

void Delete(std::string_view key) {
    if (Platform::ProtectedStore* store = Platform::ProtectedStore::Current()) {
        store->DeleteKey(key);
        store->Save();
    }
    if (Host::Preferences::HasKey(key)) {
        Host::Preferences::DeleteKey(key);
        Host::Preferences::Save();
    }
}

}  // namespace Vyn::Utils::ProtectedValues
