/*
 * Checks the command-line parser both ways: accepted argument lists must give the expected values
 * and defaults, and each list in a table of bad ones must give no options and an error holding the
 * expected words.
 */
#include <gtest/gtest.h>

#include "app/brask/Options.h"

namespace {

using Brask::App::ParseOptions;

TEST(OptionsTest, ParsesAndRejects) {
    std::string error;
    auto o = ParseOptions({"--frames", "120", "--data-dir", "/tmp/x", "--headless"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_FALSE(o->unpaced) << "--headless only means no window; frames stay paced";
    // Without --frames the count is -1, which no given value can be mistaken for, since negative
    // counts are refused below.
    EXPECT_EQ(ParseOptions({}, error)->frames, -1);
    EXPECT_TRUE(ParseOptions({"--unpaced"}, error)->unpaced);
    EXPECT_TRUE(ParseOptions({"--mute"}, error)->mute);
    EXPECT_FALSE(ParseOptions({}, error)->mute);
    EXPECT_EQ(ParseOptions({"--frames", "9223372036854775807"}, error)->frames, INT64_C(9223372036854775807));
    EXPECT_EQ(ParseOptions({"--services", "run/services.json"}, error)->servicesFile, "run/services.json");
    EXPECT_EQ(ParseOptions({"--content-root", "http://127.0.0.1:8000/cdn"}, error)->contentRoot,
              "http://127.0.0.1:8000/cdn");
    EXPECT_EQ(ParseOptions({}, error)->contentRoot, std::nullopt);
    // A value that begins with a dash is still read as the value of the option before it.
    EXPECT_EQ(ParseOptions({"--display-key", "-2001"}, error)->displayKey, -2001);

    // A row passes when its text occurs anywhere in the error, so the rest of the message may
    // change freely.
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frames", ""}, "whole number"},
        {{"--frames", "-99999999999999999999"}, "whole number"},
        {{"--frames", "99999999999999999999"},
         "--frames 99999999999999999999 is out of range; the largest accepted is 9223372036854775807"},
        {{"--data-dir", ""}, "needs a folder"},
        {{"--services"}, "--services needs a value"},
        {{"--services", ""}, "needs a file"},
        {{"--content-root"}, "--content-root needs a value"},
        {{"--content-root", ""}, "needs a URL"},
        {{"--display-key", "4294967296"}, "--display-key takes a 32-bit whole number, not '4294967296'"},
        {{"--display-key", "7a"}, "32-bit whole number"},
    };
    for (const auto& b : bad) {
        // Emptied for each row, so that a message left by the row before cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(ParseOptions(b.args, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
