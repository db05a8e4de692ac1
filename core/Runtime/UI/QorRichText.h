// Qor::UI::QorRichText: a localized text with inline sprites and links. Unicode emoji become the
// emoji pack's markup ("[0#1F600]"), "[id#name]" of a registered pack becomes an empty quad the
// layout reserves, "[-id#name]" a coloured link. When the mesh is built the reserved quads are
// blanked and their world corners handed to the QorTextManager above, whose sprite graphics draw
// them; links get hit boxes and underlines. Positions count UTF-16 units of the output. Main thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime/UI/QorText.h"
#include "core/Runtime/UI/QorTextManager.h"
#include "core/Runtime/UI/SpriteTagInfo.h"
#include "host/base/Color.h"
#include "host/base/Event.h"
#include "host/base/Quaternion.h"
#include "host/base/Rect.h"
#include "host/base/Vector3.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/TextGenerator.h"

namespace Qor::UI {

class QorRichText : public QorText, public Host::IPointerClickHandler {
public:
    HOST_REFLECTED;

    // (link name, link id)
    using HrefClickEvent = Host::Event<const std::string&, int>;

    static constexpr std::string_view RegexTag = "[";
    static constexpr std::string_view EmojiStartTag = "[0#";
    static constexpr std::string_view EmojiEndTag = "]";
    static constexpr std::string_view EmojiPackID = "0";
    static constexpr int EmojiOnlyCount = 6;

    bool WithoutUnderLine = false;
    // Link text keeps the surrounding colour and has no brackets.
    bool KeepColor = false;
    // White: no underline colour of its own.
    Host::Color UnderLineColor = Host::Color::white();
    HrefClickEvent OnHrefClick;
    float emojiScaleFactor = 1.0f;

    // Only sprites of packs other than the emoji pack, at most six, and nothing else.
    bool EmojiOnly() const { return m_EmojiOnly; }
    void SetEmojiOnly(bool value) { m_EmojiOnly = value; }

    // The translated output (translated again when the localized text changed).
    std::string text() override;
    // Stores the text as the localized text does, marks what changed, and translates it.
    void SetText(std::string value) override;
    // The source text of the output.
    const std::string& InputText() const { return m_BaseText; }
    const std::string& OutputText() const { return _text; }

    // Layout measures the translated output.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The sprite graphics of the manager are marked with the text.
    void SetVerticesDirty() override;
    // Translates the text again and marks vertices and layout.
    void Rebuild();
    using Host::Graphic::Rebuild;

    // The translation of `inputText` into the layout's markup (emoji tagged first).
    std::string GetOutputText(std::string_view inputText);
    using QorText::GetOutputText;

    QorTextManager* GetTextManagerIfNeeded();
    // The first T on an ancestor (not this object), active or not.
    template <typename T>
    T* GetComponentInParentNew() const {
        for (const Host::Transform* t = transform()->parent(); t; t = t->parent())
            if (T* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    // The longest end part of `inputText` that fits the rectangle's width, measured from the right
    // (sprites and emoji at their group's size; the last character always stays). Nothing calls it.
    std::string GetVisibleRichTextRightToLeftInRect(std::string_view inputText, Host::Rect rect);
    // Scales each sprite's height by emojiScaleFactor keeping its lower edge.
    void PostProcessSpriteInfo(std::vector<SpriteTagInfo*>& spriteTags) const;

    // A click inside a link's box raises OnHrefClick once.
    void OnPointerClick(Host::PointerEventData& eventData) override;

    const std::vector<SpriteTagInfo*>& SpriteInfo() const { return m_SpriteInfo; }
    const std::vector<HrefInfo*>& HrefInfos() const { return m_ListHrefInfos; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPopulateMesh(Host::VertexHelper& vh) override;

private:
    void DealSpriteTagInfo(Host::VertexHelper& vh);
    void DealHrefInfo(Host::VertexHelper& vh);
    void DrawHrefUnderline(Host::VertexHelper& vh);
    void UpdateDrawSprite();
    void ReleaseSpriteTageInfo();
    void ReleaseHrefInfos();

    bool m_EmojiOnly = false;
    Host::Ref<QorTextManager> m_InlineManager;
    std::vector<SpriteTagInfo*> m_SpriteInfo;
    std::vector<HrefInfo*> m_ListHrefInfos;
    std::string m_TextBuilder;
    std::array<Host::UIVertex, 4> m_TempVerts{};
    Host::UIVertex m_TempVertex = Host::UIVertex::simpleVert();
    std::vector<int> m_LastRenderIndices;
    std::vector<int> m_CharacterPos;
    std::string _text;
    std::string m_BaseText;
    Host::Vector3 m_OriginalPos;
    Host::Vector3 m_OriginalScale;
    Host::Quaternion m_OriginalRotation{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Qor::UI
