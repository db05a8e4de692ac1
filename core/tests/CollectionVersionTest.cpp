#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Runtime/Utils/CollectionVersion.h"

namespace {

// The collections' tests show when a walk fails; this shows what it fails with.
TEST(CollectionVersionTest, AStaleStampFailsWithTheEnumerationMessage) {
    Qor::CollectionVersion version;
    const auto before = version.Current();
    EXPECT_NO_THROW(version.Check(before));
    version.Bump();
    EXPECT_NO_THROW(version.Check(version.Current()));
    try {
        version.Check(before);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Collection was modified; enumeration operation may not execute.");
    }
}

}  // namespace
