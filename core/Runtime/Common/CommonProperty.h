// Qor::CommonProperty: key-value pairs set on a scene object, read back as a lookup map built once
// (at creation, or on the first read). Main thread.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/object/Component.h"

namespace Qor {

class CommonProperty : public Host::Behaviour {
public:
    struct Property {
        std::string key;
        std::string value;
    };

    std::vector<Property> properties;

    // Null when no pairs were set; a repeated key holds its last value.
    const std::unordered_map<std::string, std::string>* Properties();

protected:
    void Awake() override { Build(); }

private:
    void Build();

    bool bInited = false;
    std::optional<std::unordered_map<std::string, std::string>> config;
};

}  // namespace Qor
