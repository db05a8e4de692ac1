// The bounded XML parser on hostile text; a parsed document is walked and written out.
#include <cstdlib>
#include <sstream>

#include "host/base/Xml.h"
#include "host/testing/FuzzHost.h"

namespace {
struct Walker : pugi::xml_tree_walker {
    std::size_t seen = 0;
    bool for_each(pugi::xml_node& node) override {
        ++seen;
        for (const pugi::xml_attribute& a : node.attributes()) seen += std::string_view(a.value()).size() > 0;
        return true;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Host::Testing::FuzzText(data, size);
    std::string error;
    const auto doc = Host::ParseXml(text, &error, 1u << 20);
    if (!doc) {
        if (error.empty()) std::abort();
        return 0;
    }
    Walker walker;
    doc->traverse(walker);
    std::ostringstream out;
    doc->save(out);
    return 0;
}
