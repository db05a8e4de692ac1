// UIHelper's functions on scene objects: listeners, texts and grey states, cloning, coordinates
// and the popup placement.
#include <cmath>
#include <limits>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/QorImage.h"
#include "core/Runtime/UI/RectTransformHelper.h"
#include "core/Runtime/UI/UIHelper.h"
#include "core/Runtime/UI/UIHelperImages.h"
#include "core/Runtime/UI/UniformText.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "host/ui/Selectable.h"
#include "host/ui/Text.h"

namespace Qor::UI {

namespace {

constexpr std::string_view ListenerTypeName = "EventTriggerListener";

// Null both for a null object and for one whose transform is not a rectangle, so callers need a
// single test.
Host::RectTransform* RectOf(Host::GameObject* go) {
    return go ? dynamic_cast<Host::RectTransform*>(go->transform()) : nullptr;
}

// A missing object the screens must supply: an error line in place of a null dereference.
bool Required(const void* object, std::string_view what) {
    if (object) return true;
    D::Error("[UIHelper] Required {0} is missing", what);
    return false;
}

// The popup placement's working record.
struct PopupPlacement {
    // A placement sets only one of arrowX and arrowY. The other stays NaN, which tells the arrow
    // step to leave that axis as it is.
    float leftX = 0, popWndHalfWidth = 0, arrowX = std::numeric_limits<float>::quiet_NaN(), popUIPosX = 0, leftY = 0;
    Host::Vector2 tempPopPosition, popWndSize, pivot{0, 0};
    float arrowOffset = 0, popWndHalfHeight = 0, topOffset = 0, bottomOffset = 0;
    float arrowY = std::numeric_limits<float>::quiet_NaN(), popUIPosY = 0;
    bool adjustPivot = false, showLeft = false;
    Host::GameObject* arrowObj = nullptr;
};

// `value` kept within [low, high]; the upper limit is tested first.
float ArrowLimit(float value, float wnd, float arrow) {
    // Offsets are measured from the window's centre, and the arrow keeps its full size plus 4
    // units away from each edge. A window of 200 with an arrow of 20 allows -76 to 76.
    const float high = wnd / 2 - arrow - 4, low = arrow - wnd / 2 + 4;
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

}  // namespace

// --- Lookup and listeners ---

EventTriggerListener* UIHelper::ClearListener(Host::GameObject* gameObject, EventTriggerType type,
                                              std::string_view path) {
    // An empty path looks on the object itself; otherwise the child lookup is fuzzy, so parts of
    // the path may be skipped.
    auto* listener = GetComponent<EventTriggerListener>(gameObject, path);
    if (!listener) {
        D::Error("Component {0} not found", ListenerTypeName);
        return nullptr;
    }
    listener->RemoveListener(type);
    // Returned so that the caller can attach new handlers without a second lookup.
    return listener;
}

void UIHelper::AddListener(Host::GameObject* gameObject, EventTriggerType type, UIEvent::Handler handler) {
    // A null object takes the same error route as a missing component and is logged as "null".
    auto* listener = gameObject ? gameObject->GetComponent<EventTriggerListener>() : nullptr;
    if (!listener) {
        D::Error("Component {0} not found on {1}", ListenerTypeName, gameObject ? gameObject->name() : "null");
        return;
    }
    listener->AddListener(type, std::move(handler));
}

void UIHelper::RemoveListener(Host::GameObject* gameObject, EventTriggerType type) {
    auto* listener = gameObject ? gameObject->GetComponent<EventTriggerListener>() : nullptr;
    if (!listener) {
        D::Error("Component {0} not found on {1}", ListenerTypeName, gameObject ? gameObject->name() : "null");
        return;
    }
    listener->RemoveListener(type);
}

void UIHelper::AddListener(Host::GameObject* gameObject, EventTriggerType type, std::string_view path,
                           UIEvent::Handler handler) {
    auto* listener = GetComponent<EventTriggerListener>(gameObject, path);
    if (!listener) {
        D::Error("Component {0} not found", ListenerTypeName);
        return;
    }
    listener->AddListener(type, std::move(handler));
}

// --- Texts, images and states ---

void UIHelper::SetText(Host::GameObject* gameObject, std::string_view childPath, std::string content) {
    // Null when the object, the child or the component is missing; all three end in the same error
    // line.
    auto* text = GetComponent<Host::Text>(gameObject, childPath);
    if (!text) {
        D::Error("[UIHelper] Text component on " + std::string(childPath) + " not found");
        return;
    }
    text->SetText(std::move(content));
}

void UIHelper::SetButtonText(Host::GameObject* buttonObj, const std::string& txt) {
    // A button may have any of these labels or none; the missing ones are passed over without an
    // error.
    for (std::string_view path : {"txt1", "txt2", "txt3"})
        if (auto* text = GetComponent<Host::Text>(buttonObj, path)) text->SetText(txt);
}

void UIHelper::SetButtonUniformText(Host::GameObject* buttonObj, std::string txt) {
    auto* uniform = GetComponent<UniformText>(buttonObj, "UniformText");
    if (Required(uniform, "UniformText")) uniform->SetText(std::move(txt));
}

void UIHelper::SetImage(Host::Image* image, std::string_view assetPath, Host::Object* owner) {
    Detail::LoadImageFor(owner, image, assetPath);
}

// Unlike SetImage, this assigns the sprite that the loader returns before the call ends.
void UIHelper::SetImageWithSlice(Host::Image* image, std::string_view assetPath, Host::Object* owner) {
    Detail::LoadSpriteFor(owner, image, assetPath);
}

void UIHelper::SetSpriteGrey(Host::Image* image) {
    if (!image) return;
    // A QorImage switches its own grey state; other images go through the static helper that
    // accepts the base type.
    if (auto* qor = dynamic_cast<QorImage*>(image))
        qor->SetGrey(true);
    else
        QorImage::SetSpriteGrey(image);
}

void UIHelper::SetSpriteNormal(Host::Image* image) {
    if (!image) return;
    if (auto* qor = dynamic_cast<QorImage*>(image))
        qor->SetGrey(false);
    else
        QorImage::SetSpriteNormal(image);
}

void UIHelper::SetItemGrey(Host::GameObject* item, bool grey) {
    for (std::string_view path : {"sp_icon", "sp_bg"}) {
        auto* image = GetComponent<QorImage>(item, path);
        // Each image is checked by itself, so a missing icon is logged and the background still
        // changes.
        if (Required(image, path)) image->SetGrey(grey);
    }
}

void UIHelper::SetSelectable(Host::GameObject* gameObject, std::string_view childPath, bool flag) {
    if (auto* selectable = GetComponent<Host::Selectable>(gameObject, childPath)) selectable->SetInteractable(flag);
}

void UIHelper::TryActiveObj(Host::GameObject* obj, bool isActive) {
    // The object must be alive before its state is read. The comparison uses the object's own flag
    // and leaves out a SetActive call that would change nothing.
    if (Host::IsAlive(obj) && obj->activeSelf() != isActive) obj->SetActive(isActive);
}

void UIHelper::TryEnableObj(Host::Behaviour* behaviour, bool isEnable) {
    if (Required(behaviour, "behaviour") && behaviour->enabled() != isEnable) behaviour->SetEnabled(isEnable);
}

// --- Cloning and parents ---

namespace {

// Shared by the three clone functions. The copy ends with the source's local placement under
// whichever parent is given, so under another parent its world placement can differ. A source at
// local x 10, cloned under an unrotated, unscaled parent at world x 300, ends at world x 310.
Host::GameObject* CloneUnder(Host::GameObject* go, Host::Transform* parent) {
    if (!Host::IsAlive(go)) return nullptr;
    Host::GameObject* copy = Host::Instantiate(go, {.parent = parent, .worldPositionStays = true});
    if (!copy) return nullptr;
    const Host::Transform* from = go->transform();
    Host::Transform* to = copy->transform();
    // These replace the local values that keeping the world placement gave the copy.
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    return copy;
}

}  // namespace

Host::GameObject* UIHelper::Clone(Host::GameObject* go) {
    // The argument is evaluated before CloneUnder tests `go`, so the parent lookup needs its own
    // check.
    return CloneUnder(go, Host::IsAlive(go) ? go->transform()->parent() : nullptr);
}

Host::GameObject* UIHelper::CloneWithoutSetParent(Host::GameObject* go) {
    return CloneUnder(go, nullptr);
}

Host::GameObject* UIHelper::CloneAndSetParent(Host::GameObject* go, Host::GameObject* parent) {
    // A missing or destroyed parent does not stop the clone; the copy is made without a parent.
    return CloneUnder(go, Host::IsAlive(parent) ? parent->transform() : nullptr);
}

void UIHelper::SetParent(Host::GameObject* go, Host::GameObject* parent) {
    if (!Required(go, "object")) return;
    // The object keeps its world placement, and a missing parent detaches it.
    go->transform()->SetParent(Host::IsAlive(parent) ? parent->transform() : nullptr, true);
}

void UIHelper::CreateGameObject(Host::GameObject* par, Host::GameObject* cloneItem, int count,
                                const std::function<void(int index, Host::GameObject* child)>& callBack) {
    if (!Required(par, "container")) return;
    Host::Transform* container = par->transform();
    // Taken before any clone is added, so it separates the children that were already there from
    // new ones. With 2 children and a count of 4, indices 0 and 1 are reused and 2 and 3 are
    // cloned.
    const int k = container->childCount();
    for (int index = 0; index < count; ++index) {
        // The lookup below relies on the new clone being the last child, at exactly this index. A
        // failed clone can only happen past the existing children, so the early return leaves no
        // surplus child active.
        if (index >= k && !CloneAndSetParent(cloneItem, par)) {
            D::Error("[UIHelper] Required clone item is missing");
            return;
        }
        if (callBack) callBack(index, container->GetChild(index)->gameObject());
    }
    // Runs only when there were more children than `count`: with 5 and a count of 3, indices 3 and
    // 4 are switched off. They are kept, so a later call can reuse them.
    for (int index = count; index < k; ++index) container->GetChild(index)->gameObject()->SetActive(false);
}

// --- Screen and coordinates ---

Host::Vector2& UIHelper::m_TempPosition() {
    // One shared value behind a reference: each WorldToUIPoint call that has its canvas and camera
    // overwrites it with the latest screen point.
    static Host::Vector2 position;
    return position;
}

Host::Vector2 UIHelper::GetCanvasScreenScale(Host::GameObject* window) {
    const Host::RectTransform* rect = RectOf(window);
    const Host::Vector2 size = rect ? rect->rect().size() : Host::Vector2(0, 0);
    // A missing rectangle was given size (0, 0) above and also ends here. Otherwise a window of
    // 1920 x 1080 on a 960 x 540 screen gives (2, 2).
    if (std::fabs(size.x) < 0.00001f && std::fabs(size.y) < 0.00001f) return {1, 1};
    return {size.x / static_cast<float>(Host::Screen::width()), size.y / static_cast<float>(Host::Screen::height())};
}

bool UIHelper::Is2X1() {
    // True only when the width is more than about 2.01 times the height: 2340 x 1080 passes, 2160
    // x 1080 does not. The casts keep the fraction that integer division would drop.
    return static_cast<float>(Host::Screen::width()) / static_cast<float>(Host::Screen::height()) - 2.0f > 0.01f;
}

Host::Vector2 UIHelper::WorldToUIPoint(Host::Canvas* canvas, Host::Vector3 position, Host::Camera* camera) {
    if (!Required(canvas, "canvas") || !Required(camera, "camera")) return {};
    // Two cameras take part: `camera` turns the world point into a screen point, and the canvas's
    // own camera turns that into a local point of the canvas. If the second step gives no result,
    // the answer is (0, 0).
    const Host::Vector3 screen = camera->WorldToScreenPoint(position);
    m_TempPosition() = {screen.x, screen.y};
    const Host::RectTransform* rect = RectOf(canvas->gameObject());
    if (!Required(rect, "canvas rectangle")) return {};
    return Host::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, m_TempPosition(),
                                                                          canvas->worldCamera())
        .value_or(Host::Vector2());
}

Host::Rect UIHelper::GetUIRectInCanvas(Host::GameObject* root, Host::GameObject* ui) {
    // A root without a canvas gives an empty rectangle without an error line; a missing `ui` is
    // logged.
    Host::Canvas* canvas = root ? root->GetComponent<Host::Canvas>() : nullptr;
    if (!canvas || !Required(ui, "object")) return {};
    const Host::RectTransform* canvasRect = RectOf(root);
    const Host::Vector3 world = ui->transform()->position();
    const Host::Vector2 local = canvasRect ? Host::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                                 *canvasRect, {world.x, world.y}, root->GetComponent<Host::Camera>())
                                                 .value_or(Host::Vector2())
                                           : Host::Vector2();
    const Host::RectTransform* rect = RectOf(ui);
    if (!rect) return {};
    const Host::Vector2 size = rect->sizeDelta();
    // The local point is taken as the centre: (100, 50) with a size of 40 x 20 gives a rectangle
    // starting at (80, 40).
    return {local.x - size.x / 2, local.y - size.y / 2, size.x, size.y};
}

Host::Vector2 UIHelper::ConverterRectTransfToRectTransfLocalPos(Host::RectTransform* fromTransform,
                                                                Host::RectTransform* targetTransform,
                                                                Host::Canvas* targetCanvas) {
    if (!Required(fromTransform, "rectangle") || !Required(targetTransform, "rectangle") ||
        !Required(targetCanvas, "canvas"))
        return {};
    // The mean of the four corners is the rectangle's centre wherever its pivot lies.
    const std::array<Host::Vector3, 4> corners = fromTransform->GetWorldCorners();
    Host::Vector3 centre;
    for (const Host::Vector3& c : corners) centre = centre + c;
    centre = centre / 4.0f;
    // The same camera is used to reach the screen and to come back from it, so both steps share
    // one projection.
    Host::Camera* camera = targetCanvas->worldCamera();
    const Host::Vector2 screen = Host::RectTransformUtility::WorldToScreenPoint(camera, centre);
    return Host::RectTransformUtility::ScreenPointToLocalPointInRectangle(*targetTransform, screen, camera)
        .value_or(Host::Vector2());
}

Host::Vector3 UIHelper::GetToolTipPos(Host::Camera* uiCamera, Host::Transform* transform) {
    if (!Required(uiCamera, "camera") || !Required(transform, "transform")) return {};
    // The result is in screen space, with the camera's depth in z, and is not converted to canvas
    // units.
    return uiCamera->WorldToScreenPoint(transform->position());
}

// Works on the popup's centre: picks a side, shifts the centre along the other axis to stay on
// screen, and derives the arrow's offset from that shift. The arrow and the pivot are applied
// last. `popWndSize` drives the placement, while the arrow limits use the window's actual
// rectangle.
Host::Vector2 UIHelper::CalcPopupPos(Host::Vector2 tempPopPosition, Host::Vector2 popWndSize, Host::GameObject* wndObj,
                                     Host::GameObject* arrowLeftObj, Host::GameObject* arrowRightObj,
                                     Host::GameObject* arrowTopObj, Host::GameObject* arrowBottomObj,
                                     bool needControlArrow, float fullUIResolutionWidth, float fullUIResolutionHeight,
                                     bool adjustPivot, float arrowOffset, float topOffset, float bottomOffset,
                                     bool isShowTopBottomArrowFirst, bool showLeft) {
    Host::RectTransform* wnd = RectOf(wndObj);
    // The checks stop at the first missing object, so one error is logged, nothing is moved or
    // hidden and the input position comes back.
    if (!Required(wnd, "window rectangle") || !Required(arrowLeftObj, "left arrow") ||
        !Required(arrowRightObj, "right arrow") || !Required(arrowTopObj, "top arrow") ||
        !Required(arrowBottomObj, "bottom arrow"))
        return tempPopPosition;
    PopupPlacement p;
    p.tempPopPosition = tempPopPosition;
    p.popUIPosX = tempPopPosition.x;
    p.popUIPosY = tempPopPosition.y;
    p.popWndSize = popWndSize;
    p.popWndHalfWidth = popWndSize.x / 2;
    p.popWndHalfHeight = popWndSize.y / 2;
    // With the origin at the bottom left, leftX is the room to the right of the point and leftY
    // the room above it.
    p.leftX = fullUIResolutionWidth - tempPopPosition.x;
    p.leftY = fullUIResolutionHeight - tempPopPosition.y;
    p.arrowOffset = arrowOffset;
    p.topOffset = topOffset;
    p.bottomOffset = bottomOffset;
    p.adjustPivot = adjustPivot;
    p.showLeft = showLeft;
    // Hidden even when the caller does not want an arrow, so a reused window does not show the one
    // from its last placement.
    for (Host::GameObject* arrow : {arrowLeftObj, arrowRightObj, arrowTopObj, arrowBottomObj}) arrow->SetActive(false);

    // `pos` moves from here on, while popUIPosX and popUIPosY keep the point aimed at; the arrow
    // offsets are the difference between them.
    Host::Vector2& pos = p.tempPopPosition;
    // Needs room for the full height plus the arrow gap on one side; otherwise the popup goes
    // beside the point. topOffset and bottomOffset play no part in this choice.
    if (isShowTopBottomArrowFirst &&
        (p.leftY >= popWndSize.y + arrowOffset || p.popUIPosY >= popWndSize.y + arrowOffset)) {
        // On a 1000 wide screen, a 300 wide popup aimed at x 950 has 50 of its 150 half width
        // free, so its centre moves to 850 and its right edge to 1000.
        if (p.leftX < p.popWndHalfWidth)
            pos.x -= p.popWndHalfWidth - p.leftX;
        else if (pos.x < p.popWndHalfWidth)
            pos.x = (p.popWndHalfWidth + pos.x) - pos.x;
        // The arrow moves opposite to the shift so that it still points at the target: 950 - 850 =
        // 100 right of the centre.
        p.arrowX = p.popUIPosX - pos.x;
        // Above wins when both sides have room. Aimed at y 200 with a height of 100 and a gap of
        // 10, the centre goes to 260 and the bottom arrow is used.
        if (p.leftY >= popWndSize.y + arrowOffset) {
            p.arrowObj = arrowBottomObj;
            pos.y += p.popWndHalfHeight + arrowOffset;
            p.pivot.y = 0;
        } else {
            p.arrowObj = arrowTopObj;
            pos.y -= p.popWndHalfHeight + arrowOffset;
            p.pivot.y = 1;
        }
        // Puts the pivot at the arrow's place along the width, as a fraction: 100 / 300 + 0.5 is
        // about 0.83.
        if (adjustPivot) p.pivot.x = p.arrowX / popWndSize.x + 0.5f;
    } else {
        // The moves keep the popup inside the screen; the offsets only decide when to move.
        if (p.leftY < p.popWndHalfHeight + topOffset)
            pos.y -= p.popWndHalfHeight - p.leftY;
        else if (pos.y < p.popWndHalfHeight + bottomOffset)
            pos.y = p.popWndHalfHeight;
        p.arrowY = p.popUIPosY - pos.y;
        // `showLeft` decides before the room on the right is looked at. A popup to the left uses
        // the right arrow, and the reverse.
        if (showLeft || p.leftX < popWndSize.x + arrowOffset) {
            p.arrowObj = arrowRightObj;
            pos.x -= p.popWndHalfWidth + arrowOffset;
            p.pivot.x = 1;
        } else {
            p.arrowObj = arrowLeftObj;
            pos.x += p.popWndHalfWidth + arrowOffset;
            p.pivot.x = 0;
        }
        if (adjustPivot) p.pivot.y = p.arrowY / popWndSize.y + 0.5f;
    }

    if (needControlArrow) {
        p.arrowObj->SetActive(true);
        if (Host::RectTransform* arrow = RectOf(p.arrowObj)) {
            const float wndW = RectTransformExtensions::GetWidth(*wnd), wndH = RectTransformExtensions::GetHeight(*wnd);
            const float aw = RectTransformExtensions::GetWidth(*arrow), ah = RectTransformExtensions::GetHeight(*arrow);
            const Host::Vector2 current = arrow->anchoredPosition();
            // Only the axis along the chosen edge is set, limited to stay clear of the corners;
            // the NaN axis keeps the arrow's present value.
            arrow->SetAnchoredPosition({std::isnan(p.arrowX) ? current.x : ArrowLimit(p.arrowX, wndW, aw),
                                        std::isnan(p.arrowY) ? current.y : ArrowLimit(p.arrowY, wndH, ah)});
        }
    }
    if (adjustPivot) {
        wnd->SetPivot(p.pivot);
        // `pos` was the centre until now and must follow the new pivot, or the window would shift.
        // In the example, x becomes 850 + 0.33 x 300 = 950, the point aimed at, and y becomes 260
        // - 50 = 210, the gap above it.
        pos = {pos.x + (p.pivot.x - 0.5f) * popWndSize.x, pos.y + (p.pivot.y - 0.5f) * popWndSize.y};
    }
    // Without adjustPivot the value set is still the popup's centre, so the placement counts on a
    // window whose pivot is in its middle.
    wnd->SetAnchoredPosition(pos);
    return pos;
}

}  // namespace Qor::UI
