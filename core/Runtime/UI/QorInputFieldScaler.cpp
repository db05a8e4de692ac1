/*
 * Resizes an input field to fit its text and answers the layout's size queries. Awake looks up the
 * field, its text and an enclosing scroll view and stores the starting size and position; enabling
 * subscribes to text changes and disabling unsubscribes. Each change applies the preferred size
 * and then shifts the field against the view. The side insets and the extra height are measured
 * once and cached, with 0 standing for not measured yet.
 */
#include "core/Runtime/UI/QorInputFieldScaler.h"

#include <algorithm>
#include <cmath>

#include "host/ui/InputField.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"

namespace Qor::UI {

namespace {

// Gives null for a missing component as well as for a transform that is not a rectangle, so
// callers can pass lookups on unchecked.
Host::RectTransform* RectOf(const Host::Component* c) {
    return c ? dynamic_cast<Host::RectTransform*>(c->transform()) : nullptr;
}

}  // namespace

void QorInputFieldScaler::Awake() {
    Host::InputField* field = GetComponent<Host::InputField>();
    mInputField = field;
    if (!field) return;
    mTextComponent = field->textComponent();
    mRect = RectOf(field);
    if (Host::RectTransform* rect = mRect.Get()) mInitLocalPosition = rect->localPosition();
    mScrollRectTrans = RectOf(GetComponentInParent<Host::ScrollRect>());
    if (const Host::RectTransform* own = RectOf(this)) originalSize = own->sizeDelta();

    // Font size and line type are set before the height is asked for, because both bear on how the
    // text is measured.
    if (Host::Text* text = mTextComponent.Get()) text->SetFontSize(fontSize);
    if (auto* hint = dynamic_cast<Host::Text*>(field->placeholder())) hint->SetFontSize(fontSize);
    field->SetLineType(fixedWidth ? Host::InputField::LineType::MultiLineNewline
                                  : Host::InputField::LineType::SingleLine);
    if (Host::RectTransform* rect = mRect.Get())
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical,
                                        Host::LayoutUtility::GetPreferredHeight(*rect));
}

void QorInputFieldScaler::OnEnable() {
    if (Host::InputField* field = mInputField.Get())
        m_valueChanged = field->onValueChanged().Add([this](const std::string&) { OnTextChanged(); });
}

void QorInputFieldScaler::OnDisable() {
    if (Host::InputField* field = mInputField.Get()) field->onValueChanged().Remove(m_valueChanged);
    m_valueChanged = {};
}

void QorInputFieldScaler::OnTextChanged() {
    Host::RectTransform* rect = mRect.Get();
    if (!rect) return;
    // Width goes before height: the text wraps to its own width, which may follow the field's, and
    // the number of lines decides the height.
    if (!fixedWidth)
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal,
                                        Host::LayoutUtility::GetPreferredWidth(*rect));
    rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical,
                                    Host::LayoutUtility::GetPreferredHeight(*rect));
    if (const Host::RectTransform* view = mScrollRectTrans.Get()) {
        // With a starting y of 0, a field 300 high, a view 200 high and a pivot of 0.5, y becomes
        // (300 - 200) * 0.5 = 50.
        m_desginRect = view->rect();
        // A field taller than its view keeps its pivot line where it was relative to the view.
        const float y = mInitLocalPosition.y + (rect->rect().height - m_desginRect.height) * rect->pivot().y;
        rect->SetLocalPosition({rect->localPosition().x, y, 0.0f});
    }
}

Host::TextGenerationSettings QorInputFieldScaler::GetTextGenerationSettings(Host::Vector2 extents) const {
    // The text is used unchecked here, so callers test it first.
    Host::TextGenerationSettings settings = mTextComponent->GetGenerationSettings(extents);
    // Text beyond the extents must still be measured, as the extents passed in are zero in one or
    // both directions.
    settings.generateOutOfBounds = true;
    return settings;
}

float QorInputFieldScaler::preferredWidth() const {
    if (fixedWidth) return originalSize.x;
    const Host::Text* text = mTextComponent.Get();
    if (!text) return originalSize.x;
    // The generator's result is divided by the pixels per unit to get layout units. With a text
    // width of 260, insets of 20 and a creation width of 400, the answer is 400 when the initial
    // width is kept and 280 otherwise.
    const float width =
        _generatorForLayout.GetPreferredWidth(text->text(), GetTextGenerationSettings({})) / text->pixelsPerUnit() +
        offsetTextComponentLeftRingt();
    return keepInitWidthSize ? std::max(width, originalSize.x) : width;
}

float QorInputFieldScaler::preferredHeight() const {
    const Host::Text* text = mTextComponent.Get();
    if (!text) return -1.0f;
    const Host::RectTransform* textRect = RectOf(text);
    const float width = textRect ? textRect->rect().width : 0.0f;
    return _generatorForLayout.GetPreferredHeight(text->text(), GetTextGenerationSettings({width, 0.0f})) /
               text->pixelsPerUnit() +
           offsetHeight();
}

float QorInputFieldScaler::minHeight() const {
    if (const Host::RectTransform* view = mScrollRectTrans.Get()) {
        // Remembered so that a height can still be given once the view is gone.
        m_desginRect = view->rect();
        return view->rect().height;
    }
    return m_desginRect.height;
}

float QorInputFieldScaler::offsetHeight() const {
    const Host::Text* text = mTextComponent.Get();
    // The first non-zero measurement is kept, so text entered later does not change it.
    if (_offsetHeight == 0.0f && text)
        _offsetHeight =
            _generatorForLayout.GetPreferredHeight(text->text(), GetTextGenerationSettings({})) / text->pixelsPerUnit();
    return _offsetHeight;
}

float QorInputFieldScaler::offsetTextComponentLeftRingt() const {
    if (_offsetTextComponentLeftRingt != 0.0f) return _offsetTextComponentLeftRingt;
    const Host::RectTransform* field = mRect.Get();
    const Host::RectTransform* text = RectOf(mTextComponent.Get());
    if (!field || !text) return 0.0f;
    // Both rectangles' sides in the field's own units.
    const auto fieldCorners = field->GetLocalCorners();
    // Corner 0 is the lower left and corner 2 the upper right. A field from -200 to 200 holding
    // text from -190 to 185 gives 10 + 15 = 25.
    const auto textCorners = text->GetWorldCorners();
    const Host::Vector3 textLeft = field->InverseTransformPoint(textCorners[0]);
    const Host::Vector3 textRight = field->InverseTransformPoint(textCorners[2]);
    _offsetTextComponentLeftRingt =
        std::fabs(fieldCorners[0].x - textLeft.x) + std::fabs(fieldCorners[2].x - textRight.x);
    return _offsetTextComponentLeftRingt;
}

}  // namespace Qor::UI
