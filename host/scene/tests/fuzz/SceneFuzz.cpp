// A scene file from a downloaded bundle, whole: checked, built, its references resolved and one
// frame run; the same bytes as an object template, loaded and copied; the events' listeners that
// bound, called once. Component types with every kind of stored field are those of the scene tests.
#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/scene/Instantiate.h"
#include "host/scene/SceneManager.h"
#include "host/testing/FuzzHost.h"
#include "host/scene/tests/SceneTypes.h"
#include "host/testing/Recorder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& host = Host::Testing::FuzzHost::Get();
    Host::Testing::FuzzHost::WriteFile(host.ContentDir() + "/Scenes/Empty.json", R"({"objects": []})");
    Host::Testing::FuzzHost::WriteFile(host.ContentDir() + "/Resources/prefab/Coin.json",
                                       R"({"template": {"name": "Coin"}})");
    Host::SceneManager::RegisterFile("Fuzz", "Scenes/Fuzz.json");
    Host::SceneManager::RegisterFile("Empty", "Scenes/Empty.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& host = Host::Testing::FuzzHost::Get();
    const auto bytes = Host::Testing::FuzzText(data, size);
    Host::Testing::FuzzHost::WriteFile(host.ContentDir() + "/Scenes/Fuzz.json", bytes);
    Host::Testing::FuzzHost::WriteFile(host.ContentDir() + "/Resources/fuzz/Input.json", bytes);

    Host::SceneManager::LoadScene("Fuzz");
    host.engine().Step();
    if (auto t = Host::Resources::Load<Host::Template>("fuzz/Input")) Host::Instantiate(*t);
    host.engine().Step();
    // Whatever listeners bound are called once.
    const std::vector<Host::GameObject*> all = host.engine().world().AllObjects();
    for (Host::GameObject* go : all)
        for (auto* relay : go->GetComponents<SceneTest::Relay>()) {
            relay->onFire.Invoke();
            relay->onValue.Invoke(1.0f);
        }

    // Back to an empty world, so that nothing of one input stays for the next.
    Host::SceneManager::LoadScene("Empty");
    host.engine().Step();
    Host::Resources::UnloadAll();
    Host::Testing::Calls().clear();
    return 0;
}
