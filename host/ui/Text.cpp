#include "host/ui/Text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/base/Utf8.h"
#include "host/ui/RectTransform.h"

namespace Host {

namespace {

// The length of the markup tag that starts at `pos`, or 0 when none does.
std::size_t TagLength(std::string_view s, std::size_t pos) {
    static constexpr std::array<std::string_view, 8> kTags{"<b>",      "</b>",    "<i>",     "</i>",
                                                           "</color>", "</size>", "<color=", "<size="};
    for (std::string_view tag : kTags) {
        if (s.substr(pos, tag.size()) != tag) continue;
        if (tag.back() == '>') return tag.size();
        const std::size_t close = s.find('>', pos + tag.size());
        return close == std::string_view::npos ? 0 : close + 1 - pos;
    }
    return 0;
}
}  // namespace

std::shared_ptr<Font> Text::font() const {
    return font_ ? font_ : Font::GetDefault();
}

std::string Text::ShownText() const {
    if (!supportRichText_) return text_;
    std::string out;
    out.reserve(text_.size());
    for (std::size_t i = 0; i < text_.size();) {
        if (text_[i] == '<') {
            if (const std::size_t n = TagLength(text_, i)) {
                i += n;
                continue;
            }
        }
        out.push_back(text_[i++]);
    }
    return out;
}

float Text::MeasureWidth(const std::string& shown) const {
    const auto f = font();
    float width = 0.0f;
    for (std::size_t pos = 0; pos < shown.size();)
        width += static_cast<float>(f->Advance(Utf8::Decode(shown, pos), fontSize_, fontStyle_));
    return width;
}

std::vector<std::string> Text::LinesFor(float width) const {
    const std::string shown = ShownText();
    const auto f = font();
    std::vector<std::string> lines;
    if (shown.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = shown.find('\n', start);
        const std::string paragraph = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (width <= 0.0f) {
            lines.push_back(paragraph);
        } else {
            // Breaks after the last space that fits; a word wider than the line breaks where it must.
            std::string line;
            float lineWidth = 0.0f;
            std::size_t lastSpace = std::string::npos;
            for (std::size_t pos = 0; pos < paragraph.size();) {
                const std::size_t at = pos;
                const char32_t ch = Utf8::Decode(paragraph, pos);
                const float adv = static_cast<float>(f->Advance(ch, fontSize_, fontStyle_));
                if (lineWidth + adv > width && !line.empty() && ch != U' ') {
                    if (lastSpace != std::string::npos) {
                        std::string rest = line.substr(lastSpace + 1);
                        line.resize(lastSpace);
                        lines.push_back(line);
                        line = rest;
                    } else {
                        lines.push_back(line);
                        line.clear();
                    }
                    lastSpace = std::string::npos;
                    lineWidth = MeasureWidth(line);
                }
                if (ch == U' ') lastSpace = line.size();
                line.append(paragraph, at, pos - at);
                lineWidth += adv;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<int> Text::LineStarts(std::string_view paragraph, float width) const {
    const auto f = font();
    std::vector<int> starts{0};
    float lineWidth = 0.0f;
    int unit = 0;
    int afterSpace = -1;          // the unit after the line's last space
    float widthAfterSpace = 0.0f; // the line's width from there
    bool lineEmpty = true;
    for (std::size_t pos = 0; pos < paragraph.size();) {
        if (supportRichText_ && paragraph[pos] == '<') {
            if (const std::size_t n = TagLength(paragraph, pos)) {
                unit += static_cast<int>(n);  // tags are ASCII
                pos += n;
                continue;
            }
        }
        const char32_t ch = Utf8::Decode(paragraph, pos);
        const float adv = static_cast<float>(f->Advance(ch, fontSize_, fontStyle_));
        if (width > 0.0f && lineWidth + adv > width && !lineEmpty && ch != U' ') {
            if (afterSpace > starts.back()) {
                starts.push_back(afterSpace);
                lineWidth = widthAfterSpace;
            } else {
                starts.push_back(unit);
                lineWidth = 0.0f;
            }
            afterSpace = -1;
        }
        unit += ch >= 0x10000 ? 2 : 1;
        lineWidth += adv;
        widthAfterSpace += adv;
        lineEmpty = false;
        if (ch == U' ') {
            afterSpace = unit;
            widthAfterSpace = 0.0f;
        }
    }
    return starts;
}

float Text::WrapWidth() const {
    if (horizontalOverflow_ != HorizontalWrapMode::Wrap) return 0.0f;
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().width : 0.0f;
}

float Text::preferredWidth() const {
    float widest = 0.0f;
    for (const std::string& line : LinesFor(0.0f)) widest = std::max(widest, MeasureWidth(line));
    return widest;
}

float Text::preferredHeight() const {
    const float lineHeight = font()->LineHeight(fontSize_) * lineSpacing_;
    return static_cast<float>(LinesFor(WrapWidth()).size()) * lineHeight;
}

}  // namespace Host
