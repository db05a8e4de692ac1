// Host::Scene: a set of root objects loaded together. Objects kept across scene loads live in a
// scene of their own. Main thread.
#pragma once

#include <string>
#include <vector>

namespace Host {

class GameObject;
class Transform;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle) : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

    const std::string& name() const { return name_; }
    // The scene's place in the build's scene list, -1 for scenes that are not in it.
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    std::string name_;
    int buildIndex_;
    int handle_;
    bool loaded_ = true;
    std::vector<Transform*> roots_;
};

}  // namespace Host
