#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Runtime/Utils/CustomAttribute.h"

namespace {

using Qor::CustomAttribute;
using Qor::PostProcessAssetsAttribute;
using Qor::PreProcessAssetsAttribute;

// An order number never turns into a marker by accident.
static_assert(!std::is_convertible_v<int, PreProcessAssetsAttribute>);
static_assert(!std::is_convertible_v<int, PostProcessAssetsAttribute>);

struct Step {
    std::string name;
    std::shared_ptr<const CustomAttribute> marker;
};

// Steps are gathered under their base marker, then run in order within each kind.
TEST(CustomAttributeTest, MarkersSortStepsByOrderAndTellTheirKindApart) {
    std::vector<Step> steps = {
        {"bake", std::make_shared<PostProcessAssetsAttribute>(10)},
        {"clean", std::make_shared<PreProcessAssetsAttribute>(5)},
        {"report", std::make_shared<PostProcessAssetsAttribute>(-1)},
        {"verify", std::make_shared<PreProcessAssetsAttribute>(-20)},
        {"copy", std::make_shared<PreProcessAssetsAttribute>(5)},
    };
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.marker->Order() < b.marker->Order(); });

    std::vector<std::string> before, after;
    for (const Step& s : steps) {
        const bool pre = dynamic_cast<const PreProcessAssetsAttribute*>(s.marker.get()) != nullptr;
        const bool post = dynamic_cast<const PostProcessAssetsAttribute*>(s.marker.get()) != nullptr;
        ASSERT_NE(pre, post) << s.name;
        (pre ? before : after).push_back(s.name);
    }
    EXPECT_EQ(before, (std::vector<std::string>{"verify", "clean", "copy"}));
    EXPECT_EQ(after, (std::vector<std::string>{"report", "bake"}));
}

}  // namespace
