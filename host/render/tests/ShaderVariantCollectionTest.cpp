/*
 * Loads a shader variant collection by its resource path and checks its name, its warm-up state
 * and that a repeated load returns the same object.
 */
#include <gtest/gtest.h>

#include "host/assets/Resources.h"
#include "host/render/ShaderVariantCollection.h"
#include "host/testing/ContentFixture.h"

namespace {

using Host::ShaderVariantCollection;

class ShaderVariantCollectionTest : public Host::Testing::ContentFixture {};

TEST_F(ShaderVariantCollectionTest, LoadsByPathAndCountsItsWarmUps) {
    WriteContent("Resources/Shaders/Battle.json", R"({"asset": "Host.ShaderVariantCollection", "fields": {}})");
    WriteContent("Resources/Shaders/Plain.json", R"({"asset": "Host.Material", "fields": {}})");

    auto collection = Host::Resources::Load<ShaderVariantCollection>("Shaders/Battle");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->name(), "Battle");
    EXPECT_FALSE(collection->isWarmedUp());
    collection->WarmUp();
    // A repeated warm-up is counted again and not skipped, so two calls give 2.
    collection->WarmUp();
    EXPECT_TRUE(collection->isWarmedUp());
    EXPECT_EQ(collection->warmUpCount(), 2);
    // The same loaded asset until it is unloaded.
    EXPECT_EQ(Host::Resources::Load<ShaderVariantCollection>("Shaders/Battle"), collection);
    // The file exists but describes a material, so asking for it as a collection gives null.
    EXPECT_EQ(Host::Resources::Load<ShaderVariantCollection>("Shaders/Plain"), nullptr);
}

}  // namespace
