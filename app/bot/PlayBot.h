// Brask::Bot::PlayBot: plays the game's task chain as a player would, one frame at a time: it taps
// past the title, walks the hero along navigation paths with the HUD's joystick, stands by the
// resources and pick-ups a task is about, lets the hero fight, taps the buttons of the views a task
// opens and waits out countdowns. It writes the story of the run, one line per happening, to `out`;
// the lines of a view opening or a task completed are also handed to the moment listener.
// Main thread; call Frame() before every frame the engine runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/World.h"

namespace Host {
class GameObject;
}

namespace Brask::Bot {

class PlayBot {
public:
    PlayBot(Host::World& world, std::ostream& out) : world_(world), out_(out) {}

    // The title scene runs (the play starts from there).
    static bool TitleShown();

    // Called with each story line (without its time stamp) that opens a view or completes a task,
    // as it is told.
    using MomentListener = std::function<void(const std::string& line)>;
    void SetMomentListener(MomentListener listener) { moment_ = std::move(listener); }

    // Reads what changed since the last frame, tells it, and sets the player's input for the next.
    void Frame();

    // The whole chain is complete.
    bool Finished() const { return finished_; }
    // The chain's current position (-1 before the game scene runs) and its task, as "id Type".
    int TaskIndex() const { return taskIndex_; }
    std::string CurrentTaskName() const;
    int CompletedTasks() const { return completed_; }
    // The story's closing lines; `complaints` is the count of errors and warnings the game logged.
    void Summary(bool finished, double limitSeconds, int complaints);

private:
    void Tell(const std::string& what);
    // Tells it and hands it to the moment listener.
    void TellMoment(const std::string& what);
    void Observe();
    void TapTitle();
    void Drive();
    bool TapViewButton();
    // The place the current task sends the hero to, if it has one.
    std::optional<Host::Vector3> Goal();
    void WalkTowards(Host::Vector3 goal);
    void Stick(Host::Vector2 input);
    void LetGo();
    // What lies over the joystick at `point` (a view's name), or empty when the stick is on top.
    std::string CoverOf(Host::Vector2 point, const Host::GameObject* stick) const;
    // The hero's way as the W, A, S, D keys (none held for a zero input).
    void Keys(Host::Vector2 input);

    Host::World& world_;
    std::ostream& out_;
    MomentListener moment_;
    std::int64_t frame_ = 0;
    bool inGame_ = false;
    bool titleTapped_ = false;
    bool titleTold_ = false;
    bool finished_ = false;
    int taskIndex_ = -1;
    int taskId_ = 0;
    int completed_ = 0;
    int deaths_ = 0;
    int kills_ = 0;
    bool heroDead_ = false;
    int enemies_ = 0;
    // The living enemies seen last frame (object id to kind) and the fallen counted by kind.
    std::map<int, int> living_;
    std::map<int, int> fallenByKind_;
    std::map<int, int> waveStates_;  // by spawner id
    int hammer_ = -1, weapon_ = -1, statue_ = -1;
    std::map<int, std::int32_t> stock_;
    std::map<std::string, bool> views_;
    std::map<std::string, std::int64_t> stuckSince_;
    // The view button tapped last, so that a view that stays open gets its next button.
    std::int64_t nextTapFrame_ = 0;
    int tapIndex_ = 0;
    bool tapHeld_ = false;
    bool stickHeld_ = false;
    bool keys_[4] = {false, false, false, false};
    std::string toldCover_;
    // A view asked for more than the hero holds; gathering_: walking to a resource for it.
    bool wanting_ = false;
    bool gathering_ = false;
    bool toldBare_ = false;
    // The goal is a task volume or pick-up, walked onto rather than up to.
    bool goalIsVolume_ = false;
    std::int64_t stickDownFrame_ = 0;
    // The enemies' health summed when it last changed, since when, and the hero's stand in the fight
    // (0: in front of the nearest enemy; else one of three points around it).
    float fightHealth_ = -1;
    std::int64_t fightSince_ = 0;
    int fightStand_ = 0;
    bool standOffset_ = false;
    // The path walked and when it was planned.
    std::vector<Host::Vector3> path_;
    std::size_t corner_ = 0;
    std::int64_t plannedFrame_ = -1000;
    Host::Vector3 plannedGoal_;
};

}  // namespace Brask::Bot
