// The bot started as a user starts it, its story read back, and the screenshots it writes checked.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "host/render/ImageFormats.h"
#include "host/testing/TempFolder.h"

namespace BotProcess {

struct BotRun {
    int status = -1;
    std::string out, err;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `prefix` goes before the executable (an environment for it).
inline BotRun Bot(const std::string& args, const std::string& prefix = "") {
    Host::Testing::TempFolder folder("brask-bot-run");
    const std::string out = folder.path() + "/stdout", err = folder.path() + "/stderr";
    const std::string command =
        prefix + " '" + std::string(BRASK_BOT_EXE) + "' " + args + " > '" + out + "' 2> '" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

// The story's lines without their game-time stamps.
inline std::vector<std::string> Happenings(const std::string& story) {
    std::vector<std::string> lines;
    std::istringstream in(story);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 11 && line[0] == '[') lines.push_back(line.substr(11));
    return lines;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// The files a story's moments (a view opened, a task completed) get, in order: "001-view-Dialogue-opened.png".
inline std::vector<std::string> MomentFiles(const std::string& story) {
    std::vector<std::string> files;
    for (std::string line : Happenings(story)) {
        const bool opened = line.starts_with("view ") && line.ends_with(" opened");
        const bool completed = line.starts_with("task ") && line.ends_with(" completed");
        if (!opened && !completed) continue;
        for (char& c : line)
            if (c == ' ') c = '-';
        char number[8];
        std::snprintf(number, sizeof number, "%03zu-", files.size() + 1);
        files.push_back(number + line + ".png");
    }
    return files;
}

inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The hero's armour blue, as the GPU renderer lights it: blue well above red and green.
inline bool HeroBlue(Host::Color32 c) {
    return c.b >= 100 && c.b > c.r + 60 && c.b > c.g + 50;
}

// The seal's rune, unlit cyan.
inline bool RuneCyan(Host::Color32 c) {
    return c.r < 150 && c.g > 200 && c.b > 220;
}

// Each of `files` in `folder` is a PNG of width x height with something drawn in it (many colours,
// not a flat fill); the first task's completion shows the hero, and the chain's end, the seal's,
// shows him by the seal's stone with its rune.
inline void ExpectPictures(const std::string& folder, const std::vector<std::string>& files, int width, int height) {
    for (const std::string& name : files) {
        Host::DecodedImage image;
        std::string error;
        ASSERT_TRUE(Host::ImageFormats::ReadPng(Host::ToBytes(Slurp(folder + "/" + name)), Host::ImageLimits{}, true,
                                                image, error))
            << name << ": " << error;
        EXPECT_EQ(image.width, width) << name;
        EXPECT_EQ(image.height, height) << name;
        std::set<std::uint32_t> colours;
        int blue = 0, rune = 0;
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            const Host::Color32 c = image.pixels[i];
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
            if (HeroBlue(c)) ++blue;
            // The rune is counted in the middle half of the picture only, away from the HUD's icons.
            const int x = static_cast<int>(i % static_cast<std::size_t>(image.width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(image.width));
            const bool middle =
                x >= image.width / 4 && x < image.width * 3 / 4 && y >= image.height / 4 && y < image.height * 3 / 4;
            if (middle && RuneCyan(c)) ++rune;
        }
        EXPECT_GT(colours.size(), 64u) << name << " is nearly one flat colour";
        // At 320x180 the hero covers about 60 pixels, the rune about 20.
        if (name.ends_with("-task-1-Destroy-completed.png") || name.ends_with("-task-37-Activate-completed.png")) {
            EXPECT_GE(blue, width * height / 3000) << name << " does not show the hero";
        }
        if (name.ends_with("-task-37-Activate-completed.png")) {
            EXPECT_GE(rune, width * height / 5000) << name << " does not show the seal's rune";
        }
    }
}

}  // namespace BotProcess
