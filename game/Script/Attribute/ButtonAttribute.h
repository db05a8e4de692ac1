// Brask::ButtonAttribute: the mark that gives a component operation a button in the editor's
// inspector, with an optional label and an optional enabling mode. The running game never reads
// it: a marked operation is an ordinary call. Any thread.
#pragma once

#include <optional>
#include <string>

namespace Brask {

struct ButtonAttribute {
    ButtonAttribute() = default;
    explicit ButtonAttribute(std::string label) : name(std::move(label)) {}
    ButtonAttribute(std::string label, std::string enableMode) : name(std::move(label)), mode(std::move(enableMode)) {}

    std::optional<std::string> name;  // none: the operation's own name is shown
    std::optional<std::string> mode;  // none: always enabled
};

}  // namespace Brask
