// Host::SceneLoadOperation: a scene load across frames. The file is read on the first frame after
// the request (progress 0.9); the scene is built and activated on that frame or, while
// allowSceneActivation is false, on the first frame after it is set again. Main thread.
#pragma once

#include "host/assets/LoadOperation.h"

namespace Host {

class Scene;

class SceneLoadOperation : public LoadOperation {
public:
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The loaded scene once done; null when the load failed.
    Scene* scene() const { return scene_; }

private:
    friend class SceneManager;
    void SetReadProgress() { SetProgress(0.9f); }
    void Finish(Scene* scene) {
        scene_ = scene;
        Complete();
    }
    bool allowActivation_ = true;
    Scene* scene_ = nullptr;
};

}  // namespace Host
