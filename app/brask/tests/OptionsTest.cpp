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
    EXPECT_EQ(ParseOptions({}, error)->frames, -1);
    EXPECT_TRUE(ParseOptions({"--unpaced"}, error)->unpaced);
    EXPECT_TRUE(ParseOptions({"--mute"}, error)->mute);
    EXPECT_FALSE(ParseOptions({}, error)->mute);
    EXPECT_EQ(ParseOptions({"--frames", "9223372036854775807"}, error)->frames, INT64_C(9223372036854775807));
    EXPECT_EQ(ParseOptions({"--services", "run/services.json"}, error)->servicesFile, "run/services.json");
    EXPECT_EQ(ParseOptions({"--content-root", "http://127.0.0.1:8000/cdn"}, error)->contentRoot,
              "http://127.0.0.1:8000/cdn");
    EXPECT_EQ(ParseOptions({}, error)->contentRoot, std::nullopt);
    EXPECT_EQ(ParseOptions({"--display-key", "-2001"}, error)->displayKey, -2001);
    // A window where there is a display, 1280 x 720 unless asked; --headless none.
    EXPECT_FALSE(ParseOptions({}, error)->headless);
    EXPECT_TRUE(ParseOptions({"--headless"}, error)->headless);
    EXPECT_EQ(ParseOptions({}, error)->windowWidth, 1280);
    EXPECT_EQ(ParseOptions({}, error)->windowHeight, 720);
    const auto sized = ParseOptions({"--window", "640x8192", "--screenshot", "shot.png", "--frames", "1"}, error);
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->windowWidth, 640);
    EXPECT_EQ(sized->windowHeight, 8192);
    EXPECT_EQ(sized->screenshot, "shot.png");
    EXPECT_EQ(ParseOptions({}, error)->screenshot, "");
    using Brask::App::LogLevel;
    EXPECT_EQ(ParseOptions({}, error)->logLevel, LogLevel::Info);
    const struct {
        const char* name;
        LogLevel level;
    } levels[] = {{"error", LogLevel::Error},
                  {"warning", LogLevel::Warning},
                  {"info", LogLevel::Info},
                  {"debug", LogLevel::Debug}};
    for (const auto& [name, level] : levels) EXPECT_EQ(ParseOptions({"--log-level", name}, error)->logLevel, level);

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
        {{"--window"}, "--window needs a value"},
        {{"--window", "640"}, "--window takes WIDTHxHEIGHT in pixels, each from 1 to 8192, not '640'"},
        {{"--window", "0x480"}, "not '0x480'"},
        {{"--window", "640x8193"}, "not '640x8193'"},
        {{"--window", "-640x480"}, "not '-640x480'"},
        {{"--window", "640x480x2"}, "not '640x480x2'"},
        {{"--window", "x480"}, "not 'x480'"},
        {{"--window", "640x"}, "not '640x'"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--screenshot needs a frame to take, and --frames 0 runs none"},
        {{"--log-level"}, "--log-level needs a value"},
        {{"--log-level", "Info"}, "--log-level takes error, warning, info or debug, not 'Info'"},
        {{"--log-level", "verbose"}, "not 'verbose'"},
    };
    for (const auto& b : bad) {
        error.clear();
        EXPECT_FALSE(ParseOptions(b.args, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
