// A stepped host whose localization tables are packed into bundles, for the UI helpers' text
// tests. One per test; its constructor sets the host up.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Host {
class GameObject;
class Object;
}  // namespace Host

namespace Qor::Testing {

class LocalizedLoop {
public:
    using Texts = std::vector<std::pair<std::string, std::string>>;
    // Publishes one table per language ("en" first, then the others) and starts in `language`.
    LocalizedLoop(const std::vector<std::pair<std::string, Texts>>& languages, const std::string& language);
    ~LocalizedLoop();
    LocalizedLoop(const LocalizedLoop&) = delete;
    LocalizedLoop& operator=(const LocalizedLoop&) = delete;

    void Step(int frames, float delta);
    Host::GameObject* Create(const std::string& name);
    void Destroy(Host::Object* object);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Qor::Testing
