// Host::Template: an object template ({"template": {<object>}}), the scene format's single-object
// form; Host::Instantiate builds copies of it. Main thread; the description never changes.
#pragma once

#include <nlohmann/json.hpp>

#include "host/assets/Asset.h"

namespace Host {

class Template : public Asset {
public:
    Template() = default;
    explicit Template(nlohmann::json object) : object_(std::move(object)) {}
    ~Template() override;

    // The root object's description.
    const nlohmann::json& Description() const { return object_; }

private:
    nlohmann::json object_;
};

}  // namespace Host
