// Brask::Domain::Events: what the game's logic tells its screens, as typed events of the running
// host, and what the screens publish back for the logic to read (which views are open, the canvas,
// the HUD's resource icons). The logic raises and reads; the screens subscribe while enabled and
// publish while they live. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Resource/Resource.h"
#include "host/base/Event.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"

class Unit;

namespace Host {
class Canvas;
class Transform;
}  // namespace Host

namespace Brask::Domain {

// A view the logic asks for by its name in the view table, with what it shows. A field the view
// does not read is left as it is.
struct ViewRequest {
    std::string name{};
    ::Unit* unit = nullptr;             // the zone's or workshop's unit the view acts for
    Host::GameObject* owner = nullptr;  // the object the view acts on (the statue's zone, a villager)
    Host::Transform* target = nullptr;  // the world point the view follows
    int actorId = 0;
    int level = 0;
    int workshopType = 0;
    GameEnum::ResourceId resourceId{};  // the resource shown (a drop), or given in an exchange
    GameEnum::ResourceId targetResourceId{};
    int ratio = 0;
    bool flag = false;  // the exchange's first opening
    float time = 0;     // a countdown's seconds
    int cost = 0;
    int amount = 0;
    std::string text{};
    std::vector<Resource> resources{};  // the materials a repair asks for
    std::function<void()> onAction{};   // the view's main button
    // Filled by the screens: the view opened, or null when none was.
    Host::GameObject* view = nullptr;
};

// What the screens know that the logic asks about. The view manager publishes it.
class IScreenFacts {
public:
    virtual ~IScreenFacts() = default;
    // A view of the name is open.
    virtual bool IsViewOpen(std::string_view name) = 0;
    // The canvas that drops fly on; null without one.
    virtual Host::Canvas* DropCanvas() const = 0;
    // Where the HUD shows a resource's icon; null without a HUD.
    virtual Host::Transform* ResourceIcon(GameEnum::ResourceId resourceId) const = 0;
};

class Events {
public:
    explicit Events(Host::EngineContext& /*context*/) {}

    // The running host's events; null when no host runs.
    static Events* Get() { return slot_.Get(); }

    // The logic asks for a view; the screens open it, fill it from the request and set `view`.
    Host::Event<ViewRequest&> viewAskedFor;
    // The logic is done with a view it asked for.
    Host::Event<Host::GameObject*> viewDismissed;

    // The screens' facts: published by a living component, withdrawn when it goes.
    void PublishFacts(Host::Component* owner, IScreenFacts* facts) {
        factsOwner_ = owner;
        facts_ = facts;
    }
    void WithdrawFacts(const Host::Component* owner) {
        if (factsOwner_.Get() != owner) return;
        factsOwner_ = nullptr;
        facts_ = nullptr;
    }
    IScreenFacts* Facts() const { return factsOwner_ ? facts_ : nullptr; }

private:
    static inline Host::EngineLocal<Events> slot_;
    Host::Ref<Host::Component> factsOwner_;
    IScreenFacts* facts_ = nullptr;
};

// Asks for a view; returns the one opened, or null (no screens, or no view of the name).
inline Host::GameObject* AskForView(ViewRequest& request) {
    request.view = nullptr;
    if (Events* events = Events::Get()) events->viewAskedFor.Raise(request);
    return request.view;
}
inline Host::GameObject* AskForView(std::string name) {
    ViewRequest request{.name = std::move(name)};
    return AskForView(request);
}

// Closes a view asked for before, when it still exists.
inline void DismissView(Host::GameObject* view) {
    if (!view) return;
    if (Events* events = Events::Get()) events->viewDismissed.Raise(view);
}

inline IScreenFacts* ScreenFacts() {
    Events* events = Events::Get();
    return events ? events->Facts() : nullptr;
}

}  // namespace Brask::Domain
