// The maps the services client's HTTP layer takes and hands on: headers and parameters by name,
// in the order they were added, with text values or boxed values of any type. Plain values.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/base/Any.h"

namespace Vyn::Network::Http {

// Text to text, in insertion order.
using StringMap = nlohmann::ordered_map<std::string, std::string>;
// Text to a boxed value (a text, a number, a flag, a list of texts...), in insertion order.
using ObjectMap = nlohmann::ordered_map<std::string, Host::Any>;
// Header name to its values.
using HeaderLists = nlohmann::ordered_map<std::string, std::vector<std::string>>;

}  // namespace Vyn::Network::Http
