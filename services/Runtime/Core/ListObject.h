// Vyn::ListObject<T>: a list that fills itself from a JSON array inside a reply map, one parsed
// item per element, or from another list. One thread at a time.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Utils/DictObject.h"

namespace Vyn {

template <typename T>
class ListObject : public std::vector<T> {
public:
    using Map = DictObject::Map;
    // Gets each element as a map, or null for an element that is no JSON object; none skips it.
    using Parser = OnParse<const Map*, std::optional<T>>;

    ListObject() = default;
    ListObject(const Map* dict, const std::optional<std::string>& arrayKey, const Parser& parser) {
        Set(dict, arrayKey, parser);
    }

    // Appends the parsed items of the array under `arrayKey`, in order; nothing when a part is
    // missing or the value is no array. An exception of the parser stops the fill and reaches
    // the caller, with the items appended so far kept.
    ListObject& Set(const Map* dict, const std::optional<std::string>& arrayKey, const Parser& parser) {
        if (!dict || !arrayKey || !parser) return *this;
        const auto it = dict->find(*arrayKey);
        if (it == dict->end() || !it->second.is_array()) return *this;
        for (const nlohmann::json& element : it->second) {
            std::optional<Map> item;
            if (element.is_object()) item = element.get<Map>();
            if (std::optional<T> parsed = parser(item ? &*item : nullptr)) this->push_back(std::move(*parsed));
        }
        return *this;
    }
    // Appends every item of `list`, when there is one.
    ListObject& Set(const std::vector<T>* list) {
        if (list) this->insert(this->end(), list->begin(), list->end());
        return *this;
    }
};

}  // namespace Vyn
