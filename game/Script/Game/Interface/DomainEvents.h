// Brask::Domain::Events: what the game's logic tells its screens, as typed events of the running
// host, and the registry the screens fill for the logic to read (which views are open, the canvas,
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
};

// Where the HUD shows each resource, for the drops that fly to it. The HUD publishes it.
class IResourceIcons {
public:
    virtual ~IResourceIcons() = default;
    // The resource's icon, or the HUD's resource row without one.
    virtual Host::Transform* IconOf(GameEnum::ResourceId resourceId) const = 0;
};

// One thing the screens publish for the logic: what a living component offers, withdrawn when it
// goes (and read as null once it has gone). The latest publisher wins.
template <typename T>
class Published {
public:
    void Publish(Host::Component* owner, T* value) {
        owner_ = owner;
        value_ = value;
    }
    void Withdraw(const Host::Component* owner) {
        if (owner_.Get() != owner) return;
        owner_ = nullptr;
        value_ = nullptr;
    }
    T* Get() const { return owner_ ? value_ : nullptr; }

private:
    Host::Ref<Host::Component> owner_;
    T* value_ = nullptr;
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

    // What the screens publish: the view manager's facts and the HUD's icons.
    Published<IScreenFacts> facts;
    Published<const IResourceIcons> icons;

private:
    static inline Host::EngineLocal<Events> slot_;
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
    return events ? events->facts.Get() : nullptr;
}

inline const IResourceIcons* ResourceIcons() {
    Events* events = Events::Get();
    return events ? events->icons.Get() : nullptr;
}

}  // namespace Brask::Domain
