// The camera tests' fixture: a main camera with the rig's brain, a Game virtual camera following
// the hero and a Preview one following its own target, and the rig controller made over them as a
// scene would make it. Frames of 1/64 s keep glide and hold times exact as they add up.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "game/tests/Configured.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/CameraBrain.h"
#include "host/render/VirtualCamera.h"
#include "host/testing/HostFixture.h"
#include "host/testing/SteppedFixture.h"

namespace GameTest {

inline constexpr float kCameraFrame = 1.0f / 64;

class CameraFixture : public Host::Testing::Stepped<Host::Testing::HostFixture, kCameraFrame> {
protected:
    using Kind = Host::CameraType;

    void SetUp() override {
        HostFixture::SetUp();
        hero = Create("Hero")->transform();
        previewTarget = Create("PreviewTarget")->transform();
        game = Virtual("GameCamera", hero);
        preview = Virtual("PreviewCamera", previewTarget);
    }
    Host::VirtualCamera* Virtual(const std::string& name, Host::Transform* follow) {
        auto* v = Create(name)->AddComponent<Host::VirtualCamera>();
        v->SetFollow(follow);
        return v;
    }
    // The controller on the main camera's object, with `cases` registered in order.
    LensrigCameraController* MakeRig(std::initializer_list<std::pair<Kind, Host::VirtualCamera*>> cases,
                                     Kind first = Kind::Game) {
        Host::GameObject* g = Create("Main Camera");
        g->SetActive(false);
        g->SetTag("MainCamera");
        mainCamera = g->AddComponent<Host::Camera>();
        g->AddComponent<Host::CameraBrain>();
        auto* rig = g->AddComponent<LensrigCameraController>();
        rig->firstCamera = first;
        for (const auto& [kind, camera] : cases) rig->virtualCameras.push_back({kind, camera});
        g->SetActive(true);
        return rig;
    }
    LensrigCameraController* MakeRig() { return MakeRig({{Kind::Game, game}, {Kind::Preview, preview}}); }

    Host::Transform* hero = nullptr;
    Host::Transform* previewTarget = nullptr;
    Host::VirtualCamera* game = nullptr;
    Host::VirtualCamera* preview = nullptr;
    Host::Camera* mainCamera = nullptr;
};

}  // namespace GameTest
