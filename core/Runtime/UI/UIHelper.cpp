/*
 * Weighs and cuts rich text by what is visible, either against a weight limit or against a pixel
 * width. The weight path converts the text to UTF-16, records its tags as index ranges in one
 * shared list, then adds up units outside the tags until the limit is passed. Those ranges fit
 * only the UTF-16 text they were parsed from. The pixel path adds up font advances over the UTF-8
 * text and gives tags no special treatment.
 */
#include "core/Runtime/UI/UIHelper.h"

#include "common/Runtime/Debug/D.h"
#include "host/base/Utf8.h"
#include "host/ui/Text.h"

namespace Qor::UI {

namespace {

bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

}  // namespace

const std::unordered_map<char16_t, float>& UIHelper::m_PresetedDisplayLen() {
    static const std::unordered_map<char16_t, float> table = [] {
        std::unordered_map<char16_t, float> t;
        for (char16_t c : std::u16string_view(u"tilj1")) t[c] = I_LIKE;
        for (char16_t c = u'A'; c <= u'Z'; ++c) t[c] = UPPER_CASE;
        return t;
    }();
    return table;
}

// One list reused by successive truncations; each parse clears it, so its contents last only until
// the next one.
std::vector<UIHelper::TagNodes>& UIHelper::mTagNodes() {
    static std::vector<TagNodes> nodes;
    return nodes;
}

void UIHelper::ParseTagPositions(std::u16string_view source, std::vector<TagNodes>& tagNodes) {
    tagNodes.clear();
    // TAG_REGEX with its options matches from a '<' to the first '>' after it (its second branch
    // can only match where the first does), so the tags are found by that scan.
    std::vector<std::pair<int, int>> matches;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] != u'<') continue;
        const std::size_t close = source.find(u'>', i + 1);
        // When no '>' follows this '<', none can follow a later one either, so the scan ends.
        if (close == std::u16string_view::npos) break;
        // Ranges are half-open: "<b>hi</b>" gives [0, 3) and [5, 9).
        matches.emplace_back(static_cast<int>(i), static_cast<int>(close + 1));
        i = close;
    }
    for (std::size_t i = 0; i < matches.size();) {
        const auto [start, end] = matches[i];
        if (end - start >= 2 && source[static_cast<std::size_t>(end - 2)] == u'/') {
            tagNodes.push_back({matches[i], {0, 0}});
            i += 1;
        } else if (i + 1 < matches.size()) {
            // The next tag becomes the partner without a comparison of names.
            tagNodes.push_back({matches[i], matches[i + 1]});
            i += 2;
        } else {
            break;  // an opening tag with nothing after it
        }
    }
}

void UIHelper::ParseTagPositions(std::string_view source, std::vector<TagNodes>& tagNodes) {
    ParseTagPositions(std::u16string_view(Host::Utf8::ToUtf16(source)), tagNodes);
}

std::string UIHelper::GetEndTagText(std::string_view text, const std::vector<TagNodes>& tagNodes, int index) {
    return Host::Utf8::FromUtf16(GetEndTagText(std::u16string_view(Host::Utf8::ToUtf16(text)), tagNodes, index));
}

bool UIHelper::IsTag(const std::vector<TagNodes>& tagNodes, int index) {
    for (const TagNodes& node : tagNodes) {
        // The (0, 0) closing range of a self-closing tag contains no index, so it never matches
        // here.
        if ((index >= node.startTagPosition.first && index < node.startTagPosition.second) ||
            (index >= node.endTagPosition.first && index < node.endTagPosition.second))
            return true;
    }
    return false;
}

std::u16string UIHelper::GetEndTagText(std::u16string_view text, const std::vector<TagNodes>& tagNodes, int index) {
    for (const TagNodes& node : tagNodes) {
        // A cut exactly at the start of the closing tag still counts as open, so that tag is added
        // back.
        if (index >= node.startTagPosition.second && node.endTagPosition.first >= index) {
            const auto [x, y] = node.endTagPosition;
            if (x < 0 || y < x || static_cast<std::size_t>(y) > text.size()) return {};
            return std::u16string(text.substr(static_cast<std::size_t>(x), static_cast<std::size_t>(y - x)));
        }
    }
    return {};
}

float UIHelper::GetDisplayLength(char16_t character) {
    const auto& table = m_PresetedDisplayLen();
    // Presets come first, then the Chinese range, then the unit's UTF-8 length: 'A' weighs 1.3,
    // 'a' 1 and a two-byte letter 2.
    if (const auto it = table.find(character); it != table.end()) return it->second;
    if (IsChineseLetter(character)) return CHS_LEN;
    if (character < 0x80) return 1;
    if (character < 0x800) return 2;
    return 3;  // also a surrogate, weighed as the replacement character it would encode to
}

bool UIHelper::TruncateStringWithLength(std::optional<std::string_view> source, float displayLen, std::string& ret) {
    // Filled before the checks, so a false result still leaves the whole source in `ret`.
    ret = source ? std::string(*source) : std::string();
    if (!source || displayLen < 0) {
        D::Error("Illegal arguments");
        return false;
    }
    const std::u16string text = Host::Utf8::ToUtf16(*source);
    std::vector<TagNodes>& nodes = mTagNodes();
    ParseTagPositions(std::u16string_view(text), nodes);
    float sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        // A bracketed run weighs 1.6 whatever its length: "[smile]ab" weighs 3.6, so a limit of 3
        // keeps "[smile]a".
        if (text[i] == u'[') {
            const std::size_t close = text.find(u']', i + 1);
            if (close != std::u16string::npos) {
                sum += EmojiByteLen;
                i = close + 1;
            } else {
                sum += GetDisplayLength(text[i]);
                ++i;
            }
        } else {
            if (!IsTag(nodes, static_cast<int>(i))) sum += GetDisplayLength(text[i]);
            ++i;
        }
        // Text that exactly reaches the limit stays. With "<b>abc</b>" and a limit of 2, 'c'
        // passes it at index 5, giving "<b>ab" plus "</b>".
        if (sum > displayLen) {
            // Never keep half of a surrogate pair.
            if (start > 0 && IsLowSurrogate(text[start]) && IsHighSurrogate(text[start - 1])) --start;
            ret = Host::Utf8::FromUtf16(std::u16string_view(text).substr(0, start)) +
                  Host::Utf8::FromUtf16(GetEndTagText(std::u16string_view(text), nodes, static_cast<int>(start)));
            return true;
        }
    }
    return false;
}

std::string UIHelper::StripText(Host::Text& text, std::string_view input, float maxWidth) {
    const auto font = text.font();
    if (!font) return std::string(input);
    font->RequestCharactersInTexture(input, text.fontSize(), text.fontStyle());
    float sum = 0;
    for (std::size_t pos = 0; pos < input.size();) {
        const std::size_t start = pos;
        const char32_t ch = Host::Utf8::Decode(input, pos);
        const float advance = static_cast<float>(font->Advance(ch, text.fontSize(), text.fontStyle()));
        if (sum + advance > maxWidth) {
            // With 100 allowed and 95 used, an advance of 9 overshoots by 4 and stays, while 11
            // overshoots by 6 and is dropped.
            const bool keep = sum + advance - maxWidth <= maxWidth - sum;
            return std::string(input.substr(0, keep ? pos : start));
        }
        sum += advance;
    }
    return std::string(input);
}

}  // namespace Qor::UI
