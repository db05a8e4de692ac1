/*
 * Writes small files to a temporary folder and loads them through ServicesFile, checking what is
 * kept and what is refused. A refused Load answers empty and puts its reason in the error text.
 * Loading publishes nothing: Current stays null until Use is given a loaded file.
 */
#include "services/Runtime/Endpoints/ServicesFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/testing/HostFixture.h"

namespace {

using Vyn::ServicesFile;

class ServicesFileTest : public Host::Testing::HostFixture {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = TempDir() + "/" + name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the caller loads the path.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ServicesFileTest, KeepsTheLoadedFileForTheRunningHost) {
    std::string error;
    auto file = ServicesFile::Load(Write("services.json", R"({"name_service":"https://127.0.0.1:4000","ca_file":"/x/ca.pem"})"),
                                   error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->Get("name_service"), "https://127.0.0.1:4000");
    EXPECT_FALSE(file->Get("gateway"));

    EXPECT_EQ(ServicesFile::Current(), nullptr);
    ServicesFile::Use(*file);
    ASSERT_NE(ServicesFile::Current(), nullptr);
    EXPECT_EQ(ServicesFile::Current()->Get("ca_file"), "/x/ca.pem");
}

TEST_F(ServicesFileTest, RefusesFilesThatAreNotAnObjectOfTexts) {
    // The last text is only spaces and so no JSON either; that it must be refused for its size
    // shows the length is checked before the parse.
    struct Bad {
        std::string text;
        const char* says;
    } bad[] = {
        {"[1]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"collector":4000})", "not a text: collector"},
        {std::string(ServicesFile::kMaxBytes + 1, ' '), "is larger than"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(ServicesFile::Load(Write("bad.json", b.text), error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ServicesFile::Load(TempDir() + "/missing.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
