// GameTest::ViewRequests: the views the game's logic asks its screens for, in a test of the logic
// that has no screens: every request in order and every view it dismisses. Make it once the host
// runs. Main thread.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Game/Interface/DomainEvents.h"

namespace GameTest {

class ViewRequests {
public:
    ViewRequests() {
        if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) {
            events->viewAskedFor.Add(this, [this](Brask::Domain::ViewRequest& request) { asked.push_back(request); });
            events->viewDismissed.Add(this, [this](Host::GameObject* view) { dismissed.push_back(view); });
        }
    }
    ViewRequests(const ViewRequests&) = delete;
    ViewRequests& operator=(const ViewRequests&) = delete;
    ~ViewRequests() {
        if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) {
            events->viewAskedFor.RemoveAll(this);
            events->viewDismissed.RemoveAll(this);
        }
    }

    int Count(std::string_view name) const {
        return static_cast<int>(
            std::count_if(asked.begin(), asked.end(), [&](const auto& r) { return r.name == name; }));
    }
    // The last request of the name; null when none came.
    const Brask::Domain::ViewRequest* Last(std::string_view name) const {
        for (auto it = asked.rbegin(); it != asked.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    std::vector<Brask::Domain::ViewRequest> asked;
    std::vector<Host::GameObject*> dismissed;
};

}  // namespace GameTest
