// The packaged game scene's fixture: a host over the packaged content, on the phone the game plays
// on (its stand-in services, the vibrator among them, answer), the scene loaded from the build list,
// and every complaint the game logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/device/PlatformKind.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"
#include "host/testing/HostFixture.h"

class GameSceneFixture : public Host::Testing::HostFixture {
protected:
    Host::EngineOptions Options() const override {
        Host::EngineOptions o = HostFixture::Options();
        o.packagedFolder = Host::Folders::DefaultPackaged();
        return o;
    }
    void SetUp() override {
        HostFixture::SetUp();
        Host::Platform::SetKind(Host::PlatformKind::Android);
    }
    // Every error, exception and warning logged since the last clear, less the map's warning of a
    // slow unit-cache rebuild: that one times the rebuild on the wall clock, so a loaded machine
    // gives it whatever the game does.
    std::vector<std::string> Complaints() {
        std::vector<std::string> out;
        for (const Host::Testing::LogLine& line : logs().Lines())
            if (line.type != Host::LogType::Log && line.message.rfind("[MapManager] Unit缓存刷新耗时", 0) != 0)
                out.push_back(std::string(Host::LogTypeName(line.type)) + ": " + line.message);
        return out;
    }
    // The game scene from the build list, `frames` frames of 1/30 s into play.
    void PlayGameScene(int frames) {
        ASSERT_TRUE(Host::SceneManager::LoadBuildListFile());
        ASSERT_TRUE(Host::SceneManager::LoadScene("GameScene"));
        Step(frames, 1.0f / 30);
    }
};
