/*
 * Supplies the shared pieces of an edge indicator: finding or building its child objects, pooling
 * inactive indicators, and the screen calculations that decide where an arrow goes. Gather fills
 * an IndicatorParts, whose other methods then work through its references and tolerate ones that
 * have become empty. The pool hands objects out in the order they came in. The functions in
 * IndicatorScreen keep no state of their own; the caller passes in the margins, the time of the
 * last scan and the references to fill.
 */
#include "game/Script/Game/UI/Indicator/IndicatorParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "common/Runtime/Debug/D.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Screen.h"

namespace {

Host::RectTransform* NewChild(Host::GameObject& parent, const std::string& name) {
    Host::GameObject* child = parent.world().CreateGameObject(name, parent.scene());
    child->transform()->SetParent(parent.transform(), false);
    return child->AddComponent<Host::RectTransform>();
}

// A child whose transform is not a RectTransform counts as absent, just like a missing one.
Host::RectTransform* ChildRect(Host::GameObject& widget, std::string_view name) {
    Host::Transform* t = widget.transform()->Find(name);
    return t ? dynamic_cast<Host::RectTransform*>(t) : nullptr;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // char, which bytes of non-ASCII names can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes each "(Clone)", 7 characters long, then trims both ends, since erasing can leave a
// space: " Mage (Clone)(Clone)" becomes "Mage". A name of spaces alone becomes empty.
std::string WithoutCopyMark(std::string_view name) {
    std::string out(name);
    for (std::size_t at; (at = out.find("(Clone)")) != std::string::npos;) out.erase(at, 7);
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    out.erase(out.begin(), std::find_if(out.begin(), out.end(), notSpace));
    out.erase(std::find_if(out.rbegin(), out.rend(), notSpace).base(), out.end());
    return out;
}

}  // namespace

// Looks for each part by name before creating it, so gathering again on a reused indicator finds
// the earlier children. arrowSize applies just to a container created here; an existing one keeps
// its size.
IndicatorParts IndicatorParts::Gather(Host::GameObject& widget, float arrowSize, bool showDistance) {
    IndicatorParts parts;
    parts.rectTransform = widget.GetOrAddComponent<Host::RectTransform>();
    parts.canvasGroup = widget.GetOrAddComponent<Host::CanvasGroup>();

    Host::RectTransform* arrow = ChildRect(widget, "ArrowContainer");
    if (!arrow) {
        arrow = NewChild(widget, "ArrowContainer");
        arrow->SetAnchorMin({0.5f, 0.5f});
        arrow->SetAnchorMax({0.5f, 0.5f});
        arrow->SetAnchoredPosition({0, 0});
        arrow->SetSizeDelta({arrowSize, arrowSize});
    }
    parts.arrowContainer = arrow;
    // The root's Image wins over the arrow's, and one is added to the arrow only if neither has
    // any.
    Host::Image* image = widget.GetComponent<Host::Image>();
    if (!image) image = arrow->GetComponent<Host::Image>();
    if (!image) image = arrow->gameObject()->AddComponent<Host::Image>();
    parts.indicatorImage = image;

    Host::RectTransform* texts = ChildRect(widget, "TextContainer");
    if (!texts) {
        texts = NewChild(widget, "TextContainer");
        // Anchors at opposite corners with a zero size delta stretch the container over the whole
        // widget. As a sibling of the arrow container, it is not turned when that one is rotated.
        texts->SetAnchorMin({0, 0});
        texts->SetAnchorMax({1, 1});
        texts->SetSizeDelta({0, 0});
        texts->SetAnchoredPosition({0, 0});
    }
    parts.textContainer = texts;
    Host::Transform* label = texts->Find("DistanceText");
    Host::Text* text = label ? label->GetComponent<Host::Text>() : nullptr;
    // With showDistance false no label is created, so distanceText may be empty and must be
    // checked before use. An existing label is kept either way.
    if (!text && showDistance) {
        Host::RectTransform* rect = NewChild(*texts->gameObject(), "DistanceText");
        text = rect->gameObject()->AddComponent<Host::Text>();
        text->SetText("");
        text->SetFontSize(12);
        text->SetAlignment(Host::TextAnchor::MiddleCenter);
        rect->SetAnchorMin({0.5f, 0});
        rect->SetAnchorMax({0.5f, 0});
        rect->SetAnchoredPosition({0, -30});
        rect->SetSizeDelta({60, 20});
    }
    parts.distanceText = text;
    parts.canvasGroup->SetAlpha(1);
    return parts;
}

void IndicatorParts::TakeIcon(std::shared_ptr<Host::Sprite> icon, Host::Color iconColor) {
    if (!indicatorImage.Get())
        if (Host::RectTransform* arrow = arrowContainer.Get()) indicatorImage = arrow->GetComponent<Host::Image>();
    // A null icon leaves both the sprite and the colour as they were; the group's alpha is reset
    // in any case.
    if (Host::Image* image = indicatorImage.Get(); image && icon) {
        image->SetSprite(std::move(icon));
        image->SetColor(iconColor);
    }
    if (Host::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
}

// Searches the arrow before the root, the reverse of Gather's order, and falls back to the
// children last.
Host::Image* IndicatorParts::FindImage(Host::GameObject& widget) const {
    if (Host::RectTransform* arrow = arrowContainer.Get())
        if (auto* image = arrow->GetComponent<Host::Image>()) return image;
    if (auto* image = widget.GetComponent<Host::Image>()) return image;
    return widget.GetComponentInChildren<Host::Image>(true);
}

void IndicatorParts::ApplyScale(float scale) const {
    if (Host::RectTransform* rect = rectTransform.Get()) rect->SetLocalScale({scale, scale, scale});
}

// Deactivates the object and queues it at the back. Duplicates are not detected, so an object must
// be put back once per take, or two users could receive the same one.
void IndicatorPool::Put(Host::GameObject* indicator) {
    if (!Host::IsAlive(indicator)) return;
    indicator->SetActive(false);
    objects_.emplace_back(indicator);
}

Host::GameObject* IndicatorPool::TakeOldest() {
    while (!objects_.empty()) {
        Host::GameObject* g = objects_.front().Get();
        objects_.pop_front();
        if (!g) continue;  // destroyed while pooled
        g->SetActive(false);
        return g;
    }
    return nullptr;
}

void IndicatorPool::DestroyAll() {
    for (const auto& ref : objects_) {
        if (Host::GameObject* g = ref.Get()) {
            g->SetActive(false);
            g->world().Destroy(g);
        }
    }
    objects_.clear();
}

namespace IndicatorScreen {

// A missing camera is just a warning and still returns true, so callers must check the camera
// reference. A missing canvas returns false before the RectTransform is touched.
bool SetUpSystem(Host::GameObject& system, std::string_view who, std::string_view node, Host::Ref<Host::Camera>& camera,
                 Host::Ref<Host::Canvas>& canvas) {
    const std::string tag = "[" + std::string(who) + "] ";
    camera = Host::Camera::main();
    if (!camera.Get()) Qor::D::Warning(tag + "找不到主相机！");
    canvas = system.GetComponentInParent<Host::Canvas>(true);
    if (!canvas.Get()) {
        Qor::D::Error(tag + "必须放在Canvas下的某个节点中！请将此组件挂在Canvas/IndicatorContainer/" +
                      std::string(node) + "节点上。");
        return false;
    }
    auto* rect = system.GetOrAddComponent<Host::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return true;
}

// The interval must be exceeded, not just reached: with last 2 and interval 0.5, time 2.5 is not
// due but 2.75 is. last then becomes 2.75, so a long frame leads to one scan, not several to catch
// up.
bool ScanDue(float now, float& last, float interval) {
    if (now - last <= interval) return false;
    last = now;
    return true;
}

// Both limits are inclusive: with 3 and 15, distances of exactly 3 and 15 pass. distance is
// written even when the result is false.
bool Qualifies(const Host::Camera& camera, Host::Vector3 from, Host::Vector3 at, float minDistance, float maxDistance,
               float& distance) {
    distance = Host::Vector3::Distance(from, at);
    if (distance < minDistance || distance > maxDistance) return false;
    return !BehindOrOnScreen(camera.WorldToViewportPoint(at));
}

// Screen y grows upward, so the bottom margin bounds the low side. At 1920 by 1080 with margins
// 0.1, 0.15 and 0.1, x must lie between 192 and 1728 and y between 108 and 918, limits excluded.
bool IsPositionVisible(Host::Vector3 p, const IndicatorMargins& m) {
    const auto width = static_cast<float>(Host::Screen::width()), height = static_cast<float>(Host::Screen::height());
    return p.z > 0 && p.x > m.border * width && p.x < width - m.border * width && p.y > m.bottom * height &&
           p.y < height - m.top * height;
}

// Follows the ray from the screen's centre toward the point until it meets the inner rectangle. At
// 1920 by 1080 with margins 0.1, 0.15 and 0.1, a direction of (0.6, 0.8) gives tx = 768 / 0.6 =
// 1280 and ty = 378 / 0.8 = 472.5; the smaller wins, so the result is (1243.5, 918).
Host::Vector2 CalculateEdgePosition(Host::Vector3 p, const IndicatorMargins& m) {
    const auto width = static_cast<float>(Host::Screen::width()), height = static_cast<float>(Host::Screen::height());
    const Host::Vector2 c(width / 2, height / 2);
    const Host::Vector2 r(p.x - c.x, p.y - c.y);
    const float length = std::sqrt(r.x * r.x + r.y * r.y);
    const Host::Vector2 u = length > 0.00001f ? Host::Vector2(r.x / length, r.y / length) : Host::Vector2(0, 0);
    // Stands for a side the ray practically never meets. It has to be finite: for a point at the
    // centre both u components are 0, and 0 times infinity would give NaN instead of the centre.
    constexpr float kFar = std::numeric_limits<float>::max();
    const float tx = std::fabs(u.x) > 0.001f ? (width - 2 * m.border * width) / 2 / std::fabs(u.x) : kFar;
    float ty = kFar;
    if (std::fabs(u.y) > 0.001f)
        ty = u.y > 0 ? (height - m.top * height - c.y) / std::fabs(u.y) : (c.y - m.bottom * height) / std::fabs(u.y);
    const float t = std::min(tx, ty);
    return {c.x + u.x * t, c.y + u.y * t};
}

// Ignores case. The entry "Mage" matches "mage(Clone)" in both modes, but "MageElite(Clone)" only
// when exact is false. Entries are not stripped, so for exact matching they are written without
// "(Clone)".
bool MatchesExcludedName(std::string_view name, const std::vector<std::string>& entries, bool exact) {
    if (entries.empty()) return false;
    const std::string lowered = Lower(exact ? WithoutCopyMark(name) : std::string(name));
    for (const std::string& entry : entries) {
        // An empty string is found in any name, so without this skip one blank entry would exclude
        // every enemy in the substring mode.
        if (entry.empty()) continue;
        const std::string e = Lower(entry);
        if (exact ? lowered == e : lowered.find(e) != std::string::npos) return true;
    }
    return false;
}

}  // namespace IndicatorScreen
