// Qor::ResourceManagement::AddressableNames and Address: the manifest's address groups, which turn
// a short address into an asset path. A merge lets the merged-in map win per address and never
// removes a group. Main thread (or the one thread that builds a manifest).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "resources/Runtime/Bundle/NameMap.h"

namespace Qor::ResourceManagement {

// Address → asset path.
class AddressableNames : public NameMap<std::string> {
public:
    using NameMap<std::string>::NameMap;
    // Copies every pair of `other`, replacing paths of addresses already present.
    void Merge(const AddressableNames* other) {
        if (!other || other == this) return;
        for (const auto& [address, path] : *other) Set(address, path);
    }
};

// Group name → its addresses. A group this map makes takes this map's comparison.
class Address : public NameMap<std::shared_ptr<AddressableNames>> {
public:
    using NameMap<std::shared_ptr<AddressableNames>>::NameMap;

    // The path of the address in the group; none when either is missing.
    std::optional<std::string> Get(std::string_view group, std::string_view address) const {
        const auto* names = Find(group);
        if (!names || !*names) return std::nullopt;
        const std::string* path = (*names)->Find(address);
        return path ? std::optional<std::string>(*path) : std::nullopt;
    }
    void Add(std::string_view group, std::string_view address, std::string path) {
        Group(group).Set(address, std::move(path));
    }
    void Merge(const Address* other) {
        if (!other || other == this) return;
        for (const auto& [group, names] : *other) Group(group).Merge(names.get());
    }
    using NameMap<std::shared_ptr<AddressableNames>>::Add;

    // The group, made empty (with this map's comparison) when missing.
    AddressableNames& Group(std::string_view group) {
        if (auto* names = Find(group); names && *names) return **names;
        return *Set(group, std::make_shared<AddressableNames>(Comparison()));
    }
};

}  // namespace Qor::ResourceManagement
