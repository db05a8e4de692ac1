/*
 * Checks that numbers formatted for web services keep a decimal point while the player's own
 * culture uses a comma. The current culture is shared state, so the fixture swaps in a German one
 * for each test and restores the earlier one afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "core/Runtime/Web/Util/Helpers.h"
#include "host/base/Culture.h"
#include "host/base/Format.h"

namespace {

using Qor::Web::Util::Helpers;

// Helpers cannot be created without arguments; the test reaches it through a static call.
static_assert(!std::is_default_constructible_v<Helpers>);

class WebHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = Host::Culture::Current();
        Host::Culture german;
        german.Name = "de-DE";
        german.DecimalSeparator = ",";
        german.GroupSeparator = ".";
        Host::Culture::SetCurrent(german);
    }
    void TearDown() override { Host::Culture::SetCurrent(*before_); }

private:
    std::shared_ptr<const Host::Culture> before_;
};

// A player with a comma culture still sends numbers with a point.
TEST_F(WebHelpersTest, NumbersForWebServicesUseThePointWhateverThePlayersCulture) {
    struct Case {
        double value;
        const char* format;
        const char* web;
        const char* player;
    };
    for (const Case& c : {Case{1234.5, "", "1234.5", "1234,5"}, Case{1234.5, "F2", "1234.50", "1234,50"},
                          Case{1234.5, "N1", "1,234.5", "1.234,5"}, Case{-0.25, "F2", "-0.25", "-0,25"}}) {
        EXPECT_EQ(Host::ToString(c.value, c.format, Helpers::InvariantCulture()), c.web) << c.format;
        // The control: it proves the comma culture is really in force, without which the check
        // above could pass for the wrong reason.
        EXPECT_EQ(Host::ToString(c.value, c.format, *Host::Culture::Current()), c.player) << c.format;
    }
    EXPECT_EQ(Host::Format(Helpers::InvariantCulture(), "v={0:N2}", 1234.5), "v=1,234.50");
}

}  // namespace
