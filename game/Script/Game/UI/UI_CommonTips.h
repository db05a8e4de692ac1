// UI_CommonTips: the "CommonlTips" view, a short tip on the screen or floating in the world over
// a target. This form keeps the text and the world anchor it is given; the show animation, the
// world-space placement and the self-close come with the small screens. Main thread.
#pragma once

#include <optional>
#include <string>

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class UI_CommonTips : public Host::Behaviour {
public:
    // The text shown: `text`, or the text of LanguageKey when none is given.
    void SetTips(const std::optional<std::string>& text);
    // Anchors the tip over `target`; a zero offset means twice the up vector.
    void SetWorldTarget(Host::Transform* target, float x, float y, float z);

    const std::string& Text() const { return text_; }
    Host::Transform* WorldTarget() const { return target_.Get(); }
    Host::Vector3 Offset() const { return offset_; }

    // Set per view template.
    std::string LanguageKey;

private:
    static const Host::TypeRegistration reflection_;
    std::string text_;
    Host::Ref<Host::Transform> target_;
    Host::Vector3 offset_;
};
