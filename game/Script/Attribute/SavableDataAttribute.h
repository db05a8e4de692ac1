// Brask::SavableDataAttribute: the note a savable member of a component carries: an optional key
// to use in place of the generated one and a description for the designer. Nothing reads it at run
// time: a SavableComponent's member lists choose what is saved. Any thread.
#pragma once

#include <optional>
#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Attribute/AttributePatchNumbers.h"

namespace Brask {

class SavableDataAttribute {
public:
    SavableDataAttribute() = default;
    explicit SavableDataAttribute(std::string description) : _description(std::move(description)) {}
    SavableDataAttribute(std::string customKey, std::string description)
        : _customKey(std::move(customKey)), _description(std::move(description)) {}

    std::optional<std::string> CustomKey() const {
        BRASK_PATCH_HOOK(HotFix::PatchNo::SavableDataAttribute_CustomKey, std::optional<std::string>);
        return _customKey;
    }
    void SetCustomKey(std::optional<std::string> value) {
        BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::SavableDataAttribute_SetCustomKey, value);
        _customKey = std::move(value);
    }
    std::optional<std::string> Description() const {
        BRASK_PATCH_HOOK(HotFix::PatchNo::SavableDataAttribute_Description, std::optional<std::string>);
        return _description;
    }
    void SetDescription(std::optional<std::string> value) {
        BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::SavableDataAttribute_SetDescription, value);
        _description = std::move(value);
    }

private:
    std::optional<std::string> _customKey;
    std::optional<std::string> _description;
};

}  // namespace Brask
