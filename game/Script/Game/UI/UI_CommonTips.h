// UI_CommonTips: the "CommonlTips" view, a short tip on the screen or floating in the world over
// a target. A tip given a target moves into a world-space canvas of its own ("WorldSpaceCanvas_" +
// its name), faces the camera and closes itself after 3.5 s of game time. Main thread.
#pragma once

#include <optional>
#include <string>

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/ui/Text.h"

class UI_CommonTips : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    static constexpr float DEFAULT_OFFSET_HEIGHT = 2;
    static constexpr float DEFAULT_WORLD_SCALE = 0.005f;
    static constexpr float kAutoCloseSeconds = 3.5f;

    // The text shown: `text`, or the text of LanguageKey when none is given; then the default clip
    // plays. Nothing on a view without an animation player.
    void SetTips(const std::optional<std::string>& text);
    // Floats the tip over `target` at `offset` (a zero offset means DEFAULT_OFFSET_HEIGHT up) and
    // starts the close timer; without a target only the fields change.
    void SetWorldTarget(Host::Transform* target, Host::Vector3 offset);
    void SetWorldTarget(Host::Transform* target, float x, float y, float z) { SetWorldTarget(target, {x, y, z}); }
    void SetWorldSpaceScale(float scale);
    void ClearTarget();
    // Closes the view, with its world-space wrapper when it has one.
    void OnClose();

    const std::string& Text() const { return text_; }
    Host::Transform* WorldTarget() const { return _targetTransform.Get(); }
    Host::Vector3 Offset() const { return _worldOffset; }
    bool HasTarget() const { return _hasTarget; }

    // Set per view template.
    std::string LanguageKey;
    Host::Ref<Host::Text> _tipsText;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr const char* kWrapperPrefix = "WorldSpaceCanvas_";
    // The world-space wrapper this view lives under, or none.
    Host::GameObject* Wrapper() const;
    void WrapIntoWorldSpace();
    void Place();
    void StartAutoClose();
    Host::Routine AutoClose();

    static const Host::TypeRegistration reflection_;
    std::string text_;
    Host::Ref<Host::Transform> _targetTransform;
    Host::Vector3 _worldOffset{0, DEFAULT_OFFSET_HEIGHT, 0};
    bool _hasTarget = false;
    Host::RoutineHandle _autoDestroyCoroutine;
    float _worldSpaceScale = DEFAULT_WORLD_SCALE;
    Host::Vector3 _originalScale{0, 0, 0};
};
