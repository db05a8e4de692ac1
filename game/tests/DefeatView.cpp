/*
 * Gives a test's world a view manager that knows the single view "Defeat", then opens that view or
 * tells whether it is open. AddDefeatView has to run first: without a manager the other two answer
 * false.
 */
#include "game/tests/DefeatView.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_Defeat.h"
#include "game/tests/Configured.h"
#include "host/assets/Template.h"
#include "host/object/World.h"

namespace GameTest {

void AddDefeatView(Host::World& world) {
    auto view = std::make_shared<Host::Template>(
        nlohmann::json{{"name", "Defeat"}, {"components", nlohmann::json::array({{{"type", "UI_Defeat"}}})}});
    view->SetName("Defeat");
    Host::GameObject* root = world.CreateGameObject("UIRoot");
    AddConfigured<UIManager>(world, "UI", [&](UIManager& u) {
        u.root = root;
        u.uis = {{"Defeat", view}};
    });
}

// Opening alone is not enough: the opened object must also carry the UI_Defeat component.
bool OpenDefeatView() {
    UIManager* ui = UIManager::I();
    return ui && ui->OpenView("Defeat") && ui->GetOpenView("Defeat")->GetComponent<UI_Defeat>();
}

bool IsDefeatViewOpen() {
    UIManager* ui = UIManager::I();
    return ui && ui->GetOpenView("Defeat");
}

}  // namespace GameTest
