// IndicatorParts: the parts of an off-screen arrow widget, found by child name or made: its own
// rectangle and group opacity, "ArrowContainer" (the part that turns) with the arrow image,
// "TextContainer" (the part that pulses) with "DistanceText". Also the screen geometry the two
// indicator systems share: the inner rectangle, the edge point toward a target, and the exclusion
// of targets by object name. Main thread.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

struct IndicatorParts {
    Host::Ref<Host::RectTransform> rectTransform;
    Host::Ref<Host::CanvasGroup> canvasGroup;
    Host::Ref<Host::RectTransform> arrowContainer;
    Host::Ref<Host::Image> indicatorImage;
    Host::Ref<Host::RectTransform> textContainer;
    Host::Ref<Host::Text> distanceText;

    // Finds or makes the parts on `widget` and sets its group opacity to 1; a new arrow container is
    // `arrowSize` square, a new distance text is made only while `showDistance` is set.
    static IndicatorParts Gather(Host::GameObject& widget, float arrowSize, bool showDistance);
    // A widget's part of its Initialize: the container's image when none was found, then `icon` on it
    // in `iconColor` (both only when there are an icon and an image), and the group opacity 1.
    void TakeIcon(std::shared_ptr<Host::Sprite> icon, Host::Color iconColor);
    // The arrow image: the container's, else one on the widget, else one among its children.
    Host::Image* FindImage(Host::GameObject& widget) const;
    // The rectangle's uniform local scale.
    void ApplyScale(float scale) const;
};

// The inner rectangle of the screen the arrows sit on, as fractions of the screen's size.
struct IndicatorMargins {
    float border = 0.1f;  // left and right, of the width
    float top = 0.15f;    // of the height
    float bottom = 0.1f;  // of the height
};

// An indicator system's map from the targets it marks to their widgets, in the order they came.
template <typename Target, typename Widget>
class IndicatorMap {
public:
    struct Entry {
        Host::Ref<Target> target;  // none once the target is gone
        Host::Ref<Widget> widget;
    };
    Widget* Find(const Target* target) const {
        for (const Entry& e : entries_)
            if (target && e.target.Get() == target) return e.widget.Get();
        return nullptr;
    }
    // The first target still there, or null.
    Target* First() const {
        for (const Entry& e : entries_)
            if (Target* t = e.target.Get()) return t;
        return nullptr;
    }
    void Add(Target* target, Widget* widget) { entries_.push_back({target, widget}); }
    // Removes entry `index` and answers its widget (null when it is gone).
    Widget* RemoveAt(std::size_t index) {
        Widget* w = entries_[index].widget.Get();
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        return w;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<Entry> entries_;
};

// An indicator system's pool of inactive indicator objects: first in, first out.
class IndicatorPool {
public:
    // Deactivates `indicator` and puts it at the end; nothing for a missing one.
    void Put(Host::GameObject* indicator);
    // The oldest pooled object still there, deactivated; null when none is left.
    Host::GameObject* TakeOldest();
    // Deactivates and destroys every pooled object.
    void DestroyAll();
    int Count() const { return static_cast<int>(objects_.size()); }

private:
    std::deque<Host::Ref<Host::GameObject>> objects_;
};

namespace IndicatorScreen {

// An indicator system's set-up when it is created: takes the main camera (warning "[<who>]
// 找不到主相机！" without one) and the enclosing canvas, and stretches the system's rectangle over its
// parent. False, with the error that names the canvas node `node`, when there is no canvas above.
bool SetUpSystem(Host::GameObject& system, std::string_view who, std::string_view node, Host::Ref<Host::Camera>& camera,
                 Host::Ref<Host::Canvas>& canvas);
// True when a scan is due at `now` (more than `interval` after `last`); `last` then becomes `now`.
bool ScanDue(float now, float& last, float interval);
// True for a viewport point behind the camera or on the screen.
inline bool BehindOrOnScreen(Host::Vector3 v) {
    return v.z <= 0 || (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1);
}
// The distance from `from` to `at` when it lies within [minDistance, maxDistance] and `at` is in front
// of `camera` but off screen; none otherwise.
bool Qualifies(const Host::Camera& camera, Host::Vector3 from, Host::Vector3 at, float minDistance, float maxDistance,
               float& distance);
// The lists of one system's scans, kept by the system and reused by every scan.
template <typename T>
struct OffScreenScan {
    std::vector<Unit*> units;
    std::vector<std::pair<T*, float>> candidates;
};
// The nearest map unit of `type` whose behaviour is a T that `eligible` accepts and that qualifies
// (above) from `from`; the first among equals, or null.
template <typename T, typename Eligible>
T* NearestOffScreen(Brask::GameEnum::UnitType type, const Host::Camera& camera, Host::Vector3 from, float minDistance,
                    float maxDistance, OffScreenScan<T>& scan, Eligible eligible) {
    MapManager* map = MapManager::I();
    if (!map) return nullptr;
    scan.candidates.clear();
    map->GetUnitsByType(type, scan.units);
    for (Unit* unit : scan.units) {
        auto* target = unit ? dynamic_cast<T*>(unit->Behaviour()) : nullptr;
        float d = 0;
        if (target && eligible(target) &&
            Qualifies(camera, from, target->transform()->position(), minDistance, maxDistance, d))
            scan.candidates.emplace_back(target, d);
    }
    auto it = std::min_element(scan.candidates.begin(), scan.candidates.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
    return it == scan.candidates.end() ? nullptr : it->first;
}

// True when the screen point `p` is in front of the camera and strictly inside the inner rectangle
// of the screen (its size in pixels).
bool IsPositionVisible(Host::Vector3 p, const IndicatorMargins& margins);
// Where the ray from the screen's centre toward `p` leaves the inner rectangle (the centre for a
// point at the centre), in pixels.
Host::Vector2 CalculateEdgePosition(Host::Vector3 p, const IndicatorMargins& margins);
// The first non-empty entry that `name` matches: contained ignoring case, or with `exact`, equal
// ignoring case once every "(Clone)" is removed and the white space trimmed.
bool MatchesExcludedName(std::string_view name, const std::vector<std::string>& entries, bool exact);

}  // namespace IndicatorScreen
