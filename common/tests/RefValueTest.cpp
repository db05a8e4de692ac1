/*
 * Shows when holders share a value: copying or moving a holder keeps the same box, while
 * converting from a plain value makes a new one.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Runtime/Utils/RefValue.h"

namespace {

using Qor::RefValue;

TEST(RefValueTest, HoldersOfOneBoxShareItsValue) {
    RefValue<int> box;
    EXPECT_EQ(static_cast<int>(box), 0);
    RefValue<int> holder = box;
    holder.value() = 9;
    EXPECT_EQ(static_cast<int>(box), 9);
    RefValue<int> moved = std::move(holder);  // still the same box, and holder too
    moved.value() += 1;
    EXPECT_EQ(box.value(), 10);
    EXPECT_EQ(holder.value(), 10);
}

TEST(RefValueTest, EachConversionFromAValueIsANewBox) {
    const std::string text = "abc";
    RefValue<std::string> a = text;
    RefValue<std::string> b = text;
    EXPECT_EQ(static_cast<std::string>(a), text);
    // Changes only the box of a; b came from the same text but owns another box.
    a.value() += "d";
    EXPECT_EQ(a.value(), "abcd");
    EXPECT_EQ(b.value(), "abc");
}

}  // namespace
