// Qor::UI::UIHelper: child lookup by path for UI code, the typed component on such a child, and
// texts cut as the player sees them (tags weigh nothing, wide characters more). Positions count
// UTF-16 units of the UTF-8 texts. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/object/GameObject.h"

namespace Host {
class Text;
}

namespace Qor::UI {

class UIHelper {
public:
    // The descendant of `root` at `path` (parts may be skipped when `fuzzy`), or null.
    static Host::GameObject* GetChildByPath(Host::GameObject* root, std::string_view path, bool fuzzy);

    // The component T on `gameObject`, or with a path on its descendant there; null when missing.
    template <typename T>
    static T* GetComponent(Host::GameObject* gameObject, std::string_view path = {}) {
        if (!gameObject) return nullptr;
        if (!path.empty()) gameObject = GetChildByPath(gameObject, path, true);
        return gameObject ? gameObject->GetComponent<T>() : nullptr;
    }

    // --- Texts as shown ---
    // An opening tag at [x, y) of the text and its closing tag, (0, 0) for a self-closing one.
    struct TagNodes {
        std::pair<int, int> startTagPosition{0, 0};
        std::pair<int, int> endTagPosition{0, 0};
    };

    static constexpr std::string_view TAG_REGEX = "<(\\S*?)[^>]*>.*?|<.*? />";
    static constexpr float CHS_LEN = 1.6f;
    static constexpr float EmojiByteLen = 1.6f;
    static constexpr float I_LIKE = 0.425f;
    static constexpr float UPPER_CASE = 1.3f;
    static constexpr float BASE_LEN = 1.0f;
    static constexpr char16_t CHS_START = 0x4E00;
    static constexpr char16_t CHS_END = 0x9FBB;
    static const std::unordered_map<char16_t, float>& m_PresetedDisplayLen();

    // Clears `tagNodes` and fills it with the tags of `source`, paired strictly in order.
    static void ParseTagPositions(std::string_view source, std::vector<TagNodes>& tagNodes);
    // The index lies inside an opening or a closing tag of some node.
    static bool IsTag(const std::vector<TagNodes>& tagNodes, int index);
    // The closing tag of the first node open at `index`, "" when none is.
    static std::string GetEndTagText(std::string_view text, const std::vector<TagNodes>& tagNodes, int index);
    // The weight of one UTF-16 unit.
    static float GetDisplayLength(char16_t character);
    static bool IsChineseLetter(char16_t character) { return character >= CHS_START && character <= CHS_END; }
    // `ret` = `source` cut where its weights pass `displayLen`, with the tag open there closed;
    // true when it cut. A missing source or a negative length logs "Illegal arguments".
    static bool TruncateStringWithLength(std::optional<std::string_view> source, float displayLen, std::string& ret);
    // `input` cut at `maxWidth` pixels in `text`'s font, size and style; a character that
    // overshoots by no more than the room it had left stays.
    static std::string StripText(Host::Text& text, std::string_view input, float maxWidth);

    // The same over UTF-16 units, for the reveal that walks them.
    static void ParseTagPositions(std::u16string_view source, std::vector<TagNodes>& tagNodes);
    static std::u16string GetEndTagText(std::u16string_view text, const std::vector<TagNodes>& tagNodes, int index);

private:
    static std::vector<TagNodes>& mTagNodes();
};

}  // namespace Qor::UI
