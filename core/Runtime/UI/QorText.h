// Qor::UI::QorText: a UI text that shows a localization key's text (or its literal text) and
// makes it fit right-to-left languages: Arabic shaped whole, or line by line as the text wraps,
// the output cached against the last input, and left alignments mirrored once the canvas has
// finished rebuilding graphics. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/base/CancellationToken.h"
#include "host/base/Vector2.h"
#include "host/routine/Task.h"
#include "host/ui/Text.h"

namespace Host {
class ContentSizeFitter;
class RectTransform;
}  // namespace Host

namespace Qor::UI {

class QorText : public Host::Text {
public:
    // Every backslash followed by the letter n becomes a newline; nothing else is unescaped.
    static std::string Escape(std::string_view source);

    const std::string& Key() const { return m_Key; }
    // Clears the resolved text; a changed key marks the mesh for rebuilding.
    void SetKey(std::string_view value);
    int LanguageIndex() const { return m_LanguageIndex; }
    // The key is resolved again on the next read of the text.
    void SetLanguageIndex(int index);
    bool SupportRTL() const { return m_supportRTL; }
    void SetSupportRTL(bool value) { m_supportRTL = value; }
    bool AutoFixLines() const { return m_autoFixLines; }
    void SetAutoFixLines(bool value) { m_autoFixLines = value; }
    bool LockTextAlignment() const { return m_lockTextAlignment; }
    void SetLockTextAlignment(bool value) { m_lockTextAlignment = value; }
    void SetEditorText(std::string text) { m_editorText = std::move(text); }

    // The literal text escaped when no key is set; otherwise the key's text in the language,
    // looked up once until the key or language changes, through the output pipeline.
    virtual std::string text();
    // Stores `value` as the text shown (the key is dropped while playing) and hands the engine
    // text its output.
    void SetText(std::string value) override;

    // The text to display for `input`: unchanged, or right-to-left fixed (see the source).
    std::string GetOutputText(std::string_view input, bool force);
    std::string GetOutputTextInternal(std::string_view input, bool force);

    // Once per text, while playing, when Arabic is the language or `text` has Arabic letters: the
    // font becomes its right-to-left counterpart.
    void ApplyRtlSupportFontIfNeeded(std::string_view text);

    // The largest rectangle size seen so far; it never shrinks.
    Host::Vector2 rectSize();
    // Without a rectangle (0, 0); without a fitter its current size; else what the fitter asks for.
    static Host::Vector2 GetPreferredSize(const Host::RectTransform* rect, const Host::ContentSizeFitter* fitter);
    // The minimum size along `axis` (0 horizontal) when the fitter's mode there is MinSize, else
    // the preferred one.
    static float GetPreferredAlongAxis(const Host::RectTransform& rect, const Host::ContentSizeFitter& fitter,
                                       int axis);

    // Starts mirroring a left alignment (while playing) and returns at once; while the canvas
    // rebuilds graphics the change waits for the loop's next pass after it, and the text's
    // destruction drops it.
    void ApplyRtlTextAlignment();

    // What layout measures is the text shown (the key's text, fixed), not the stored one: its
    // widest line unwrapped, and its height wrapped to the rectangle's width, in local units.
    float preferredWidth() const override;
    float preferredHeight() const override;

    const std::string& cachedInputText() const { return m_cachedInputText; }
    const std::string& cachedOutputText() const { return m_cachedOutputText; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;

private:
    Host::Task<> ApplyRtlTextAlignmentAsync();

    std::string m_Key;
    std::string m_editorText;
    bool m_supportRTL = false;
    bool m_autoFixLines = true;
    std::optional<Host::Vector2> m_rectSize;
    std::string m_cachedInputText;
    std::string m_cachedOutputText;
    Host::ContentSizeFitter* m_contentSizeFitter = nullptr;
    bool m_isGettingSize = false;
    bool m_fontRemapped = false;
    std::optional<Host::CancellationSource> m_Cts;
    bool m_lockTextAlignment = false;
    int m_LanguageIndex = -1;
    std::string m_override_text;
};

// The width of a string in a text's font.
class TextExtension {
public:
    // The glyphs of `s` prepared at the text's size and style, then the sum of their advances
    // (whole pixels).
    static int GetTextLength(const Host::Text& text, std::string_view s);
};

}  // namespace Qor::UI
