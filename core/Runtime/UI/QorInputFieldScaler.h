// Qor::UI::QorInputFieldScaler: beside an input field, makes the field grow with its text: in
// height for a multi-line field of fixed width, or also in width for a single-line one. As a
// layout element of priority 1 it gives the layout the field's preferred size, and it keeps a
// field inside a scroll view aligned while it grows. Main thread.
#pragma once

#include "host/base/Event.h"
#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/TextGenerator.h"

namespace Host {
class InputField;
class RectTransform;
class Text;
}  // namespace Host

namespace Qor::UI {

class QorInputFieldScaler : public Host::Behaviour, public Host::ILayoutElement {
public:
    int fontSize = 50;
    // Keep the width the field was made with and grow in height (multi-line), or grow in width
    // too (single-line).
    bool fixedWidth = true;
    // While growing in width, never narrower than at creation.
    bool keepInitWidthSize = true;
    int priority = 1;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // The creation width when fixed; else the text's unwrapped width plus the text's side insets.
    float preferredWidth() const override;
    float minWidth() const override { return -1.0f; }
    float flexibleWidth() const override { return -1.0f; }
    // The scroll view's height (the last one seen without a view in reach).
    float minHeight() const override;
    // The text wrapped to its width, plus one unwrapped block of it.
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return priority; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTextChanged();
    Host::TextGenerationSettings GetTextGenerationSettings(Host::Vector2 extents) const;
    float offsetHeight() const;
    float offsetTextComponentLeftRingt() const;

    Host::Ref<Host::InputField> mInputField;
    Host::Ref<Host::Text> mTextComponent;
    Host::Ref<Host::RectTransform> mRect;
    Host::Vector3 mInitLocalPosition;
    Host::Ref<Host::RectTransform> mScrollRectTrans;
    Host::Vector2 originalSize;
    mutable float _offsetHeight = 0.0f;
    mutable float _offsetTextComponentLeftRingt = 0.0f;
    mutable Host::TextGenerator _generatorForLayout;
    mutable Host::Rect m_desginRect;
    Host::ListenerId m_valueChanged{};
};

}  // namespace Qor::UI
