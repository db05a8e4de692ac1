#include "app/bot/PlayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Trigger/TaskTrigger.h"
#include "game/Script/Game/UI/LoginSceneController.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_Repair.h"
#include "game/Script/Game/UI/UI_StartWave.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/EnumNames.h"
#include "host/input/InputInjector.h"
#include "host/input/KeyCode.h"
#include "host/loop/Time.h"
#include "host/nav/NavMesh.h"
#include "host/nav/NavMeshPath.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/OnScreenJoystick.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"

namespace Brask::Bot {

namespace {

using TaskType = GameEnum::TaskType;

// The finger that works the joystick; taps are clicks.
constexpr int kStickFinger = 1;
// How far off the stick's centre the finger goes: well past its range, so the stick is at full tilt.
constexpr float kStickReach = 400.0f;
// A path is planned again this often (frames), or when the goal moves further than this.
constexpr int kReplanFrames = 15;
constexpr float kReplanDistance = 1.0f;
// A corner counts as reached this close.
constexpr float kCornerReach = 0.4f;
// Frames between two taps on a view's buttons.
constexpr int kTapEveryFrames = 30;
// A fight in which no enemy loses health this long (frames) has the hero stand elsewhere, this far
// (metres) off the nearest enemy.
constexpr int kFightStallFrames = 120;
constexpr float kFightStandDistance = 3.0f;
// A view without any button is closed by the bot after this long: well past a cut-in, which
// closes itself once its line is typed out.
constexpr int kStuckViewFrames = 600;

template <typename E>
std::string NameOf(E value) {
    if (const Host::EnumNameTable* names = Host::EnumNamesOf<E>())
        for (const auto& e : names->Entries())
            if (e.value == static_cast<std::int64_t>(value)) return std::string(e.name);
    return std::to_string(static_cast<long long>(value));
}

// Whether a view's buttons are the current task's business: a workshop or building the hero passes
// by opens its view whatever the task is, and a player leaves it alone then. Notices, results and
// cut-ins serve every task.
bool Serves(const std::string& view, TaskType task) {
    static const std::map<std::string, std::vector<TaskType>> kFor = {
        {"ToolUpgrade", {TaskType::Upgrade}},
        {"ToolUpgradeProgress", {TaskType::Upgrade}},
        {"WeaponUpgrade", {TaskType::WeaponUpgrade}},
        {"WeaponUpgradeProgress", {TaskType::WeaponUpgrade}},
        {"Forge", {TaskType::Exchange}},
        {"ForgeProgress", {TaskType::Exchange}},
        {"AthenaFix", {TaskType::Repair}},
        {"AthenaUpGrade", {TaskType::AthenaUpgrade}},
        {"Pray", {TaskType::Pray}},
        {"RescueFarmer", {TaskType::Rescue}},
        {"Unseal", {TaskType::Gems, TaskType::Activate}},
    };
    const auto found = kFor.find(view);
    return found == kFor.end() || std::find(found->second.begin(), found->second.end(), task) != found->second.end();
}

float Flat(Host::Vector3 a, Host::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The centre of a rectangle on an overlay canvas, in screen pixels.
Host::Vector2 ScreenCentre(const Host::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    Host::Vector3 sum;
    for (const Host::Vector3& c : corners) sum = sum + c;
    return {sum.x / 4, sum.y / 4};
}

// Whether a walk from `from` leads all the way to `to` (a fog still closing an area cuts it short).
bool Reachable(Host::Vector3 from, Host::Vector3 to) {
    Host::NavMeshPath path;
    return Host::NavMesh::CalculatePath(from, to, Host::NavMesh::AllAreas, path) &&
           path.status() == Host::NavMeshPathStatus::PathComplete;
}

// The view `name` as shown now: an active instance under the views' root. The view manager's own
// look-up is not used: it forgets a view that is hidden for the moment, as the villager's rescue
// panel is until the hero comes by, and the game would lose it.
Host::GameObject* ShownView(const UIManager& ui, const std::string& name) {
    Host::GameObject* root = ui.Root();
    if (!root) return nullptr;
    const std::string instance = name + "(Clone)";
    for (int i = 0; i < root->transform()->childCount(); ++i) {
        Host::GameObject* view = root->transform()->GetChild(i)->gameObject();
        if (view->activeSelf() && !view->IsDestroyed() && view->name() == instance) return view;
    }
    return nullptr;
}

PlayerBehaviour* Hero() {
    MapManager* map = MapManager::I();
    return map ? map->player.Get() : nullptr;
}

}  // namespace

bool PlayBot::TitleShown() {
    const Host::World* world = Host::World::Current();
    return world && !world->FindObjectsOfType<LoginSceneController>().empty();
}

std::string PlayBot::CurrentTaskName() const {
    TaskManger* tasks = TaskManger::I();
    const ITask* task = tasks ? tasks->CurrentTask() : nullptr;
    if (!task) return "none";
    return std::to_string(task->Id()) + " " + NameOf(task->Type());
}

void PlayBot::Tell(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.2f] ", Host::Time::timeAsDouble());
    out_ << stamp << what << '\n';
}

void PlayBot::TellMoment(const std::string& what) {
    Tell(what);
    if (moment_) moment_(what);
}

void PlayBot::Frame() {
    ++frame_;
    if (!inGame_) {
        if (TaskManger::I() && !TaskManger::I()->Tasks().empty() && Hero()) {
            inGame_ = true;
            Tell("game scene: the hero is on the map");
            // Without an event system no tap or drag reaches the HUD or the views.
            if (!Host::EventSystem::current()) {
                world_.CreateGameObject("EventSystem")->AddComponent<Host::EventSystem>();
                Tell("note: the scene has no event system; the bot adds one");
            }
            for (Host::Canvas* canvas : world_.FindObjectsOfType<Host::Canvas>())
                if (canvas->renderMode() == Host::RenderMode::ScreenSpaceOverlay &&
                    !canvas->GetComponent<Host::GraphicRaycaster>()) {
                    canvas->gameObject()->AddComponent<Host::GraphicRaycaster>();
                    Tell("note: the canvas " + canvas->gameObject()->name() + " has no raycaster; the bot adds one");
                }
        } else {
            TapTitle();
            return;
        }
    }
    Observe();
    if (!finished_) Drive();
}

void PlayBot::TapTitle() {
    if (titleTapped_) {
        Host::InputInjector::ReleaseMouseButton();
        titleTapped_ = false;
        return;
    }
    const auto titles = world_.FindObjectsOfType<LoginSceneController>();
    if (titles.empty() || frame_ % kTapEveryFrames != 0) return;
    if (!titleTold_) Tell("title: tap to skip the intro");
    titleTold_ = true;
    Host::InputInjector::PressMouseAt({Host::Screen::width() / 2.0f, Host::Screen::height() / 2.0f});
    titleTapped_ = true;
}

void PlayBot::Observe() {
    TaskManger* tasks = TaskManger::I();
    if (!tasks) return;
    const int index = tasks->CurrentTaskIndex();
    if (index != taskIndex_) {
        if (taskIndex_ >= 0 && index > taskIndex_) {
            for (int i = taskIndex_; i < index && i < static_cast<int>(tasks->Tasks().size()); ++i) {
                const ITask& done = *tasks->Tasks()[static_cast<std::size_t>(i)];
                TellMoment("task " + std::to_string(done.Id()) + " " + NameOf(done.Type()) + " completed");
                ++completed_;
            }
        }
        taskIndex_ = index;
        path_.clear();
        wanting_ = gathering_ = toldBare_ = false;
        if (const ITask* task = tasks->CurrentTask()) {
            taskId_ = task->Id();
            Tell("task " + std::to_string(task->Id()) + " " + NameOf(task->Type()) + " entered (actor " +
                 std::to_string(task->ActorId()) + ")");
        }
    }
    if (!finished_ && tasks->IsFinish()) {
        finished_ = true;
        Tell("the chain is complete");
    }

    if (PlayerManager* player = PlayerManager::I()) {
        for (const Resource& r : player->resourceManager.resources) {
            const int id = static_cast<int>(r.resourceId);
            if (r.resourceId == GameEnum::ResourceId::None) continue;
            const auto known = stock_.find(id);
            if (known == stock_.end() ? r.amount != 0 : known->second != r.amount)
                Tell("resource " + NameOf(r.resourceId) + " " + std::to_string(r.amount));
            stock_[id] = r.amount;
        }
        const auto level = [&](const char* what, int now, int& was) {
            if (now != was && was >= 0) Tell(std::string(what) + " level " + std::to_string(now));
            was = now;
        };
        level("hammer", player->HummerLv(), hammer_);
        level("weapon", player->WeaponLv(), weapon_);
        level("statue", player->AthenaLevel(), statue_);
    }

    if (UIManager* ui = UIManager::I()) {
        for (const UI& view : ui->uis) {
            const bool open = ShownView(*ui, view.name) != nullptr;
            bool& was = views_[view.name];
            if (open && !was)
                TellMoment("view " + view.name + " opened");
            else if (!open && was)
                Tell("view " + view.name + " closed");
            was = open;
        }
    }

    // Each enemy by its object, so that one falling while another comes in the same frame counts.
    std::map<int, int> living;
    for (EnemyBehaviour* e : world_.FindObjectsOfType<EnemyBehaviour>()) {
        const Unit* u = e->Unit();
        if (u && u->attribute && u->attribute->Health() > 0)
            living[e->gameObject()->GetInstanceID()] = static_cast<int>(e->EnemyKind());
    }
    int fell = 0;
    for (const auto& [id, kind] : living_)
        if (!living.count(id)) {
            ++fell;
            ++fallenByKind_[kind];
        }
    const int alive = static_cast<int>(living.size());
    const int came = alive - (enemies_ - fell);
    if (fell > 0) {
        kills_ += fell;
        Tell("enemies: " + std::to_string(fell) + " fell, " + std::to_string(alive - came) + " left");
    }
    if (came > 0) Tell("enemies: " + std::to_string(came) + " came, " + std::to_string(alive) + " about");
    living_ = std::move(living);
    enemies_ = alive;

    for (MonsterSpawner* s : world_.FindObjectsOfType<MonsterSpawner>()) {
        const int state = static_cast<int>(s->CurrentState());
        const auto [was, first] = waveStates_.try_emplace(s->SpawnerId(), -1);
        if (state != was->second) Tell("wave " + std::to_string(s->SpawnerId()) + " " + NameOf(s->CurrentState()));
        was->second = state;
    }

    if (PlayerBehaviour* hero = Hero()) {
        const Unit* u = hero->Unit();
        const bool dead = u && u->attribute && u->attribute->Health() <= 0;
        if (dead && !heroDead_) {
            ++deaths_;
            Tell("the hero fell");
        }
        heroDead_ = dead;
    }
}

bool PlayBot::TapViewButton() {
    if (tapHeld_) {
        Host::InputInjector::ReleaseMouseButton();
        tapHeld_ = false;
        return true;
    }
    UIManager* ui = UIManager::I();
    if (!ui) return false;
    std::vector<Host::Button*> buttons;
    bool pressable = false;
    TaskManger* tasks = TaskManger::I();
    const ITask* task = tasks ? tasks->CurrentTask() : nullptr;
    // The interactable buttons under `root`; whether it holds any button at all, greyed or hidden.
    const auto collect = [&](Host::GameObject* root) {
        for (Host::Button* b : root->GetComponentsInChildren<Host::Button>())
            if (b->IsInteractable()) buttons.push_back(b);
        const bool any = !root->GetComponentsInChildren<Host::Button>(true).empty();
        pressable = pressable || any;
        return any;
    };
    for (const UI& view : ui->uis) {
        Host::GameObject* open = ShownView(*ui, view.name);
        // A view that closed is timed afresh when it opens again.
        if (!open) stuckSince_.erase(view.name);
        if (!open || (task && !Serves(view.name, task->Type()))) continue;
        if (collect(open)) {
            stuckSince_.erase(view.name);
            continue;
        }
        // A view with no control at all would hold a player here for good: it is closed, and said so.
        const auto since = stuckSince_.try_emplace(view.name, frame_).first->second;
        if (frame_ - since >= kStuckViewFrames) {
            Tell("note: view " + view.name + " has no button to close it; the bot closes it");
            ui->CloseView(open);
            stuckSince_.erase(view.name);
        }
    }
    // A building's repair panel and the wave's start panel sit in the scene, not among the views:
    // they are shown while the hero stands there.
    if (task && (task->Type() == TaskType::Deliver || task->Type() == TaskType::Finish))
        for (UI_Repair* panel : world_.FindObjectsOfType<UI_Repair>()) collect(panel->gameObject());
    if (task && task->Type() == TaskType::Activate)
        for (UI_StartWave* panel : world_.FindObjectsOfType<UI_StartWave>()) collect(panel->gameObject());
    if (buttons.empty()) {
        // A view whose buttons are all off asks for what the hero does not have yet.
        if (pressable && !wanting_) {
            wanting_ = true;
            Tell("nothing to press: gathering resources");
        }
        return false;
    }
    if (frame_ < nextTapFrame_) return true;
    Host::Button* button = buttons[static_cast<std::size_t>(tapIndex_++) % buttons.size()];
    const auto* rect = dynamic_cast<const Host::RectTransform*>(button->transform());
    if (!rect) return true;
    Tell("tap " + button->gameObject()->name());
    Host::InputInjector::PressMouseAt(ScreenCentre(*rect));
    tapHeld_ = true;
    nextTapFrame_ = frame_ + kTapEveryFrames;
    return true;
}

std::optional<Host::Vector3> PlayBot::Goal() {
    TaskManger* tasks = TaskManger::I();
    const ITask* task = tasks ? tasks->CurrentTask() : nullptr;
    PlayerBehaviour* hero = Hero();
    if (!task || !hero) return std::nullopt;
    const Host::Vector3 from = hero->transform()->position();
    const int actor = task->ActorId();

    // The nearest living enemy while any is about: the hero fights where it stands.
    if (task->Type() == TaskType::Defend) {
        std::optional<Host::Vector3> best;
        float bestDistance = std::numeric_limits<float>::max(), health = 0;
        for (EnemyBehaviour* e : world_.FindObjectsOfType<EnemyBehaviour>()) {
            const Unit* u = e->Unit();
            if (!u || !u->attribute || u->attribute->Health() <= 0) continue;
            health += u->attribute->Health();
            const Host::Vector3 at = e->transform()->position();
            if (Flat(at, from) < bestDistance) {
                bestDistance = Flat(at, from);
                best = at;
            }
        }
        // A spear thrown from where the hero stands may miss every time: when no enemy has lost
        // health for a while, the hero takes its stand on another side of the enemy.
        if (health != fightHealth_) {
            fightHealth_ = health;
            fightSince_ = frame_;
        } else if (best && frame_ - fightSince_ >= kFightStallFrames) {
            fightSince_ = frame_;
            ++fightStand_;
            Tell("note: the fight stalls; the hero takes another stand");
        }
        standOffset_ = best && fightStand_ % 4 != 0;
        if (best && standOffset_) {
            const float angle = static_cast<float>(fightStand_ % 4) * 1.5708f;
            return *best + Host::Vector3{std::cos(angle), 0, std::sin(angle)} * kFightStandDistance;
        }
        if (best) return best;
    }

    std::optional<Host::Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    const auto consider = [&](Host::Vector3 at) {
        if (Flat(at, from) < bestDistance) {
            bestDistance = Flat(at, from);
            best = at;
        }
    };
    // Short of materials: the nearest standing resource the hammer can break, while any is left.
    if (wanting_) {
        const PlayerManager* player = PlayerManager::I();
        const int hammer = player ? player->HummerLv() : 0;
        for (ResourceBehavicour* r : world_.FindObjectsOfType<ResourceBehavicour>()) {
            const Unit* u = r->Unit();
            if (u && u->attribute && u->attribute->Health() > 0 && r->Level() <= hammer &&
                Reachable(from, r->transform()->position()))
                consider(r->transform()->position());
        }
        if (best) {
            gathering_ = true;
            return best;
        }
        if (gathering_ || !toldBare_) Tell("no resource left that the hammer can break");
        gathering_ = false;
        toldBare_ = true;
    }
    for (TaskTrigger* t : world_.FindObjectsOfType<TaskTrigger>())
        if (t->ActorId() == actor) consider(t->transform()->position());
    goalIsVolume_ = best.has_value();
    for (Unit* u : world_.FindObjectsOfType<Unit>()) {
        if (u->ID() != actor || u->unitType == GameEnum::UnitType::NavPoint) continue;
        if (u->unitType == GameEnum::UnitType::Resource && (!u->attribute || u->attribute->Health() <= 0)) continue;
        consider(u->transform()->position());
    }
    return best;
}

void PlayBot::Stick(Host::Vector2 input) {
    UIManager* ui = UIManager::I();
    Host::GameObject* stick = ui ? ui->Joystick() : nullptr;
    const auto* rect = stick ? dynamic_cast<const Host::RectTransform*>(stick->transform()) : nullptr;
    if (!rect) return;
    const Host::Vector2 centre = ScreenCentre(*rect);
    // A view over the stick takes the finger: the hero walks with the keys until it is gone.
    if (const std::string cover = CoverOf(centre, stick); !cover.empty()) {
        if (stickHeld_) LetGo();
        if (cover != toldCover_) Tell("note: " + cover + " covers the joystick; the bot walks with the keys");
        toldCover_ = cover;
        Keys(input);
        return;
    }
    Keys({0, 0});
    // The stick lets go of a finger when the HUD hides it under a view: the finger is lifted and put
    // down again.
    const auto* joystick = stick->GetComponent<Host::OnScreenJoystick>();
    if (stickHeld_ && joystick && !joystick->isHeld() && frame_ - stickDownFrame_ > 2) {
        LetGo();
        return;
    }
    if (!stickHeld_) {
        stickDownFrame_ = frame_;
        Host::InputInjector::BeginTouch(kStickFinger, centre);
        stickHeld_ = true;
        return;
    }
    Host::InputInjector::MoveTouch(kStickFinger, {centre.x + input.x * kStickReach, centre.y + input.y * kStickReach});
}

std::string PlayBot::CoverOf(Host::Vector2 point, const Host::GameObject* stick) const {
    Host::EventSystem* events = Host::EventSystem::current();
    if (!events) return {};
    Host::PointerEventData data;
    data.position = point;
    std::vector<Host::RaycastResult> hits;
    events->RaycastAll(data, hits);
    if (hits.empty() || !hits.front().gameObject) return {};
    for (const Host::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == stick) return {};
    UIManager* ui = UIManager::I();
    for (const Host::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (ui && t->parent() && t->parent()->gameObject() == ui->Root()) {
            std::string name = t->gameObject()->name();
            if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
            return "view " + name;
        }
    return hits.front().gameObject->name();
}

void PlayBot::Keys(Host::Vector2 input) {
    const auto key = [](Host::KeyCode k, bool down, bool& held) {
        if (down == held) return;
        if (down)
            Host::InputInjector::PressKey(k);
        else
            Host::InputInjector::ReleaseKey(k);
        held = down;
    };
    // Eight ways: an axis counts once it carries a good share of the way.
    constexpr float kAxisShare = 0.38f;
    key(Host::KeyCode::W, input.y > kAxisShare, keys_[0]);
    key(Host::KeyCode::S, input.y < -kAxisShare, keys_[1]);
    key(Host::KeyCode::A, input.x < -kAxisShare, keys_[2]);
    key(Host::KeyCode::D, input.x > kAxisShare, keys_[3]);
}

void PlayBot::LetGo() {
    Keys({0, 0});
    if (!stickHeld_) return;
    Host::InputInjector::EndTouch(kStickFinger);
    stickHeld_ = false;
}

void PlayBot::WalkTowards(Host::Vector3 goal) {
    PlayerBehaviour* hero = Hero();
    const Host::Camera* camera = Host::Camera::main();
    if (!hero || !camera) return;
    const Host::Vector3 from = hero->transform()->position();
    if (path_.empty() || frame_ - plannedFrame_ >= kReplanFrames || Flat(goal, plannedGoal_) > kReplanDistance) {
        Host::NavMeshPath path;
        path_.clear();
        corner_ = 0;
        if (Host::NavMesh::CalculatePath(from, goal, Host::NavMesh::AllAreas, path) &&
            path.status() != Host::NavMeshPathStatus::PathInvalid)
            path_ = path.corners();
        if (path_.empty()) path_ = {goal};
        plannedFrame_ = frame_;
        plannedGoal_ = goal;
    }
    while (corner_ + 1 < path_.size() && Flat(path_[corner_], from) < kCornerReach) ++corner_;
    const Host::Vector3 next = path_[corner_];
    Host::Vector3 way{next.x - from.x, 0, next.z - from.z};
    const float length = std::hypot(way.x, way.z);
    if (length < 1e-4f) return;
    way = way / length;
    // The stick is read relative to the camera's view flattened onto the ground.
    Host::Vector3 forward = camera->transform()->forward(), right = camera->transform()->right();
    forward.y = right.y = 0;
    const float f = std::hypot(forward.x, forward.z), r = std::hypot(right.x, right.z);
    if (f < 1e-5f || r < 1e-5f) return;
    const float x = (way.x * right.x + way.z * right.z) / r;
    const float y = (way.x * forward.x + way.z * forward.z) / f;
    Stick({x, y});
}

void PlayBot::Drive() {
    if (TapViewButton()) {
        LetGo();
        return;
    }
    TaskManger* tasks = TaskManger::I();
    const ITask* task = tasks ? tasks->CurrentTask() : nullptr;
    PlayerBehaviour* hero = Hero();
    const std::optional<Host::Vector3> goal = Goal();
    if (!task || !hero || !goal || heroDead_) {
        LetGo();
        return;
    }
    // Resources are harvested standing beside them; enemies are fought from a spear's throw, within
    // the hero's attack distance; pick-ups, volumes and buildings are walked into.
    const bool standBy = task->Type() == TaskType::Destroy || gathering_;
    const bool fighting = task->Type() == TaskType::Defend && enemies_ > 0 && !standOffset_;
    // Trigger volumes and pick-ups are small; a building's zone takes the hero a step short of its middle.
    const float reach = fighting ? hero->AttackDistance() * 0.7f : standBy ? 1.8f : goalIsVolume_ ? 0.3f : 1.0f;
    if (Flat(*goal, hero->transform()->position()) <= reach) {
        LetGo();
        return;
    }
    WalkTowards(*goal);
}

void PlayBot::Summary(bool finished, double limitSeconds, int complaints) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%d tasks completed, %d enemies fell, the hero fell %d times, %.1f s of game time, %d game "
                  "errors and warnings",
                  completed_, kills_, deaths_, Host::Time::timeAsDouble(), complaints);
    out_ << "summary: " << line << '\n';
    std::string kinds;
    for (const auto& [kind, count] : fallenByKind_)
        kinds += (kinds.empty() ? "" : ", ") + NameOf(static_cast<EnemyType>(kind)) + " " + std::to_string(count);
    out_ << "summary: enemies fallen by kind: " << (kinds.empty() ? "none" : kinds) << '\n';
    if (finished)
        out_ << "summary: the chain is complete\n";
    else
        out_ << "summary: task " << CurrentTaskName() << " not finished within " << limitSeconds
             << " s of game time\n";
}

}  // namespace Brask::Bot
