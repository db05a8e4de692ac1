/*
 * Rewrites markup of the form [number#name] and draws what the text layout can't. GetOutputText
 * turns a negative number into a link and a known sprite into a quad placeholder, and records both
 * in lists of pooled objects with their character positions. OnPopulateMesh then matches those
 * positions to the laid-out quads, which gives sprite corners in world space and link boxes in
 * local space. The corners go to the QorTextManager pack by pack; the boxes serve the underline
 * and OnPointerClick.
 */
#include "core/Runtime/UI/QorRichText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/Pool.h"
#include "core/Runtime/UI/Foundation.h"
#include "core/Runtime/UI/Utility.h"
#include "host/base/Utf8.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Qor::UI {

const Host::TypeRegistration QorRichText::reflection_ = Host::RegisterType<QorRichText>("Qor.UI.QorRichText")
                                                            .Base<Host::Text>()
                                                            .Field("WithoutUnderLine", &QorRichText::WithoutUnderLine)
                                                            .Field("KeepColor", &QorRichText::KeepColor)
                                                            .Field("UnderLineColor", &QorRichText::UnderLineColor)
                                                            .Field("emojiScaleFactor", &QorRichText::emojiScaleFactor);

namespace {

// The link colour #3E9C1A.
constexpr Host::Color kLinkColor{0.2431373f, 0.6117647f, 0.1019608f, 1.0f};
constexpr float kApproximately = 9.99999944e-11f;

// One match of "[(-?digits)#(name)]": the name is the shortest run of at least one unit up to
// the next "]" (newlines included).
struct TagMatch {
    // The ranges are half-open and count units of the scanned string, which are bytes in UTF-8. In
    // "a[-12#Bob]b" the match runs from 1 to 10, the number with its sign from 2 to 5 and the name
    // from 6 to 9.
    std::size_t start = 0;
    std::size_t end = 0;  // after the "]"
    std::size_t numberStart = 0;
    std::size_t numberEnd = 0;
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;
};

// Past the character at `i`: one unit of UTF-16, one code point of (valid) UTF-8.
std::size_t PastCharacter(std::u16string_view, std::size_t i) {
    return i + 1;
}
// The length comes from the lead byte alone, so the input of GetOutputText has to pass through
// WellFormed first.
std::size_t PastCharacter(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    return i + (lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
}

// A template because GetOutputText scans UTF-8 and GetVisibleRichTextRightToLeftInRect scans
// UTF-16. A "[" that opens no tag is passed over and the search resumes at the next one, so
// "[a[1#x]" yields "[1#x]".
template <typename Char>
bool NextTag(std::basic_string_view<Char> s, std::size_t from, TagMatch& m) {
    for (std::size_t i = s.find(Char('['), from); i != s.npos; i = s.find(Char('['), i + 1)) {
        std::size_t p = i + 1;
        const std::size_t numberStart = p;
        if (p < s.size() && s[p] == Char('-')) ++p;
        while (p < s.size() && s[p] >= Char('0') && s[p] <= Char('9')) ++p;
        if (p >= s.size() || s[p] != Char('#')) continue;
        const std::size_t nameStart = p + 1;
        if (nameStart >= s.size()) return false;
        // The search starts after the first character of the name, so that character may itself be
        // "]": "[1#]]" has the name "]", while "[1#]" alone is no tag.
        const std::size_t close = s.find(Char(']'), PastCharacter(s, nameStart));
        // Without a "]" from here on no later tag can close either, so the scan ends instead of
        // trying the next "[".
        if (close == s.npos) return false;
        m = TagMatch{i, close + 1, numberStart, p, nameStart, close};
        return true;
    }
    return false;
}

// The pack number of a match: 0 for "" and "-"; false when it does not fit 32 bits (the markup
// then stays plain text).
template <typename Char>
bool PackNumber(std::basic_string_view<Char> group, int& number) {
    const bool negative = !group.empty() && group.front() == Char('-');
    const std::basic_string_view<Char> digits = negative ? group.substr(1) : group;
    long long value = 0;
    for (const Char d : digits) {
        value = value * 10 + (d - Char('0'));
        // Checked after each digit, so value can't overflow however long the run is. The limit
        // applies to the magnitude, so -2147483648 is refused and a negative result can always be
        // negated.
        if (value > INT_MAX) return false;
    }
    number = static_cast<int>(negative ? -value : value);
    return true;
}

// The number of UTF-16 units of valid UTF-8.
std::size_t Utf16Units(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, and a lead byte from 0xF0 up stands for a surrogate
        // pair: a letter and a four-byte emoji are 5 bytes but 3 units.
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

// `s` as its UTF-16 form would give it back: malformed bytes become U+FFFD.
std::string WellFormed(std::string s) {
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii || Host::Utf8::IsValid(s) ? s : Host::Utf8::Sanitize(s);
}

// A float in its shortest decimal form ("24", "1.5").
void AppendNumber(std::string& out, float v) {
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    if (ec != std::errc()) return;
    out.append(digits, end);
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8.0f);
}

float SqrDistance(Host::Color a, Host::Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

}  // namespace

std::string QorRichText::text() {
    std::string base = QorText::text();
    // The output is rebuilt only when the base text differs from the cached one. A change of
    // KeepColor or emojiScaleFactor alone goes unnoticed here and takes effect through a
    // regeneration such as Rebuild.
    if (m_BaseText != base) {
        m_BaseText = std::move(base);
        _text = GetOutputText(m_BaseText);
    }
    return _text;
}

void QorRichText::SetText(std::string value) {
    const std::string current = QorText::text();
    if (value.empty()) {
        if (current.empty()) return;
        QorText::SetText(value);
        SetVerticesDirty();
    } else if (value != current) {
        QorText::SetText(value);
        SetVerticesDirty();
        SetLayoutDirty();
    }
    // GetOutputText leaves this flag alone when it returns early, for instance on text without
    // "[", so an earlier true has to be cleared first.
    m_EmojiOnly = false;
    m_BaseText = QorText::text();
    _text = GetOutputText(m_BaseText);
}

float QorRichText::preferredWidth() const {
    return cachedTextGeneratorForLayout().GetPreferredWidth(_text, GetGenerationSettings({})) / pixelsPerUnit();
}

float QorRichText::preferredHeight() const {
    const Host::RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    return cachedTextGeneratorForLayout().GetPreferredHeight(_text, GetGenerationSettings({width, 0.0f})) /
           pixelsPerUnit();
}

void QorRichText::SetVerticesDirty() {
    QorText::SetVerticesDirty();
    // The sprites are drawn by the manager's graphics and not by this mesh, so those have to be
    // built again together with the text.
    if (const QorTextManager* manager = m_InlineManager.Get())
        manager->IterateAllSpriteGraphic([](QorSpriteGraphic* g) {
            if (g) g->SetVerticesDirty();
        });
}

void QorRichText::Rebuild() {
    _text = GetOutputText(QorText::text());
    SetVerticesDirty();
    SetLayoutDirty();
}

QorTextManager* QorRichText::GetTextManagerIfNeeded() {
    if (!m_InlineManager) m_InlineManager = GetComponentInParentNew<QorTextManager>();
    return m_InlineManager.Get();
}

void QorRichText::ReleaseSpriteTageInfo() {
    for (SpriteTagInfo* info : m_SpriteInfo) Qor::Utility::Pool<SpriteTagInfo>::Release(info);
    m_SpriteInfo.clear();
}

void QorRichText::ReleaseHrefInfos() {
    for (HrefInfo* info : m_ListHrefInfos) Qor::Utility::Pool<HrefInfo>::Release(info);
    m_ListHrefInfos.clear();
}

std::string QorRichText::GetOutputText(std::string_view inputText) {
    // Comes before the early returns, so a text without tags leaves no sprites or links of the
    // previous one behind.
    ReleaseSpriteTageInfo();
    ReleaseHrefInfos();
    // Worked on in UTF-8; positions count UTF-16 units of the output.
    const std::string input =
        WellFormed(Foundation::ReplaceEmojiInStringWithTag(inputText, EmojiStartTag, EmojiEndTag, true));
    if (input.empty()) return {};
    if (!GetTextManagerIfNeeded() || input.find('[') == std::string::npos) return input;
    const auto& registry = QorTextManager::IndexSpriteInfo();

    m_TextBuilder.clear();
    std::size_t units = 0;  // of the builder
    const auto add = [this, &units](std::string_view part) {
        m_TextBuilder.append(part);
        units += Utf16Units(part);
    };
    const auto addAscii = [this, &units](std::string_view ascii) {
        m_TextBuilder.append(ascii);
        units += ascii.size();
    };
    const std::string_view view = input;
    std::size_t copied = 0;
    std::size_t matched = 0;
    bool unresolved = false;
    bool packZero = false;
    TagMatch m;
    for (std::size_t from = 0; NextTag(view, from, m); from = m.end) {
        matched += m.end - m.start;
        int number = 0;
        const std::string_view name = view.substr(m.nameStart, m.nameEnd - m.nameStart);
        if (!PackNumber(view.substr(m.numberStart, m.numberEnd - m.numberStart), number)) {
            // copied does not move, so the tag stays in the output word for word: the next add or
            // the final append carries it along.
            unresolved = true;
            continue;
        }
        if (number < 0) {
            add(view.substr(copied, m.start - copied));
            if (!KeepColor) addAscii("<color=#3E9C1A>[");
            // Taken after the colour tag and the "[", so the boxes cover the name alone. "Hi
            // [-5#Bob]" without KeepColor gives start 3 + 16 = 19 and end 22, stored as 76 and 88,
            // with the id 5; with KeepColor start and end are 3 and 6.
            const std::size_t start = units;
            add(name);
            const std::size_t end = units;
            if (!KeepColor) addAscii("]</color>");
            HrefInfo* link = Qor::Utility::Pool<HrefInfo>::Get();
            // Positions are stored times four, the number of vertices in a quad; DealHrefInfo
            // divides by four to get back to the character, as DealSpriteTagInfo does for sprites.
            link->startIndex = static_cast<int>(4 * start);
            link->endIndex = static_cast<int>(4 * end);
            link->id = -number;
            link->name = std::string(name);
            // The object comes from the pool and may still hold the boxes of an earlier link.
            link->boxes.clear();
            m_ListHrefInfos.push_back(link);
            copied = m.end;
            continue;
        }
        const std::string nameUtf8(name);
        const SpriteInforGroup* found = nullptr;
        if (const auto pack = registry.find(number); pack != registry.end())
            if (const auto group = pack->second.find(nameUtf8); group != pack->second.end()) found = &group->second;
        if (!found) {
            unresolved = true;
            continue;
        }
        const SpriteInforGroup& g = *found;
        add(view.substr(copied, m.start - copied));
        // The sprite is tied to the first character of its quad tag, whose quad DealSpriteTagInfo
        // looks up later. A Size of 24 and a factor of 1.5 write a size of 36 into the tag.
        const std::size_t at = units;
        const std::size_t before = m_TextBuilder.size();
        m_TextBuilder.append("<quad size=");
        AppendNumber(m_TextBuilder, emojiScaleFactor * g.Size);
        m_TextBuilder.append(" width=");
        AppendNumber(m_TextBuilder, g.Width);
        m_TextBuilder.append(" />");
        // The tag is pure ASCII, so its length in bytes is also its length in units.
        units += m_TextBuilder.size() - before;
        SpriteTagInfo* sprite = Qor::Utility::Pool<SpriteTagInfo>::Get();
        sprite->tag = nameUtf8;
        sprite->index = static_cast<int>(4 * at);
        sprite->id = number;
        sprite->size = {g.Size * g.Width, g.Size};
        sprite->positions = {};
        // Four corners, whatever the frame holds, so vertices and coordinates stay in step.
        sprite->uvs = g.ListSpriteInfor.front().Uv;
        sprite->uvs.resize(4);
        sprite->xOffset = static_cast<float>(g.XOffset) * g.Width * emojiScaleFactor;
        sprite->yOffset = static_cast<float>(g.YOffset) * g.Width * emojiScaleFactor;
        m_SpriteInfo.push_back(sprite);
        if (number == 0) packZero = true;
        copied = m.end;
    }
    // matched is the total length of the tags, so equality with the input means that not even a
    // space stands outside them. One unresolved tag or one sprite of pack 0 is enough to make the
    // flag false.
    m_EmojiOnly = !unresolved && !packZero && matched == input.size() &&
                  m_SpriteInfo.size() <= static_cast<std::size_t>(EmojiOnlyCount);
    m_TextBuilder.append(view.substr(copied));
    return m_TextBuilder;
}

void QorRichText::OnPopulateMesh(Host::VertexHelper& vh) {
    // The order matters: the sprite pass reads the finished text mesh and fills m_CharacterPos,
    // the link pass needs that list for its boxes, the underline needs the boxes, and the sprites
    // go out last with their corners set. Underline quads are appended behind the text, so the
    // quad numbers found before stay valid.
    PopulateTextMesh(vh, _text);
    const bool suppressed = disableFontTextureRebuiltCallback();
    // Laying out the "_" may make the font rebuild its texture, and the callback must not disturb
    // the build in progress. The former value is restored afterwards instead of false, so a
    // suppression set outside survives.
    SetDisableFontTextureRebuiltCallback(true);
    DealSpriteTagInfo(vh);
    if (!m_ListHrefInfos.empty()) DealHrefInfo(vh);
    DrawHrefUnderline(vh);
    SetDisableFontTextureRebuiltCallback(suppressed);
    UpdateDrawSprite();
}

void QorRichText::DealSpriteTagInfo(Host::VertexHelper& vh) {
    const std::vector<Host::UICharInfo>& characters = cachedTextGenerator().characters();
    m_CharacterPos.clear();
    const std::size_t n = characters.size();
    m_CharacterPos.reserve(n + 1);
    const int v = vh.currentVertCount();
    // A layout that gives every character a quad numbers them one by one; otherwise spaces,
    // markup and other empty characters own none. Characters count UTF-16 units of the text.
    const bool everyCharacter = static_cast<std::size_t>(v) >= 4 * n;
    const std::string_view shown = _text;
    std::size_t pos = 0;
    bool lowHalfNext = false;  // the second unit of a character beyond the basic plane
    int q = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // An entry is the quad of character k or, if it owns none, the next quad to come. When
        // empty characters own no quad, "a b" gives 0, 1, 1 and then 2 for the end.
        m_CharacterPos.push_back(q);
        if (everyCharacter) {
            ++q;
            continue;
        }
        char32_t unit = 0;  // unit k, or for either half of a pair the character (both are 128 or above)
        if (lowHalfNext) {
            lowHalfNext = false;
            unit = 0xDC00;
        } else if (pos < shown.size()) {
            unit = static_cast<unsigned char>(shown[pos]) < 0x80 ? static_cast<char32_t>(shown[pos++])
                                                                 : Host::Utf8::Decode(shown, pos);
            lowHalfNext = unit >= 0x10000;
        } else {
            continue;  // past the text
        }
        // Below 128 a character needs a width to own a quad, which leaves out the letters of
        // markup; from 128 up it counts even at zero width, each half of a pair by itself.
        if (unit != U' ' && (!Approximately(characters[k].charWidth, 0.0f) || unit >= 128)) ++q;
    }
    // One more entry for the end of the laid-out text, where a link at the very end stops.
    m_CharacterPos.push_back(q);
    std::optional<Utility::PointMap> toWorld;
    for (std::size_t i = 0; i < m_SpriteInfo.size(); ++i) {
        SpriteTagInfo* sprite = m_SpriteInfo[i];
        const std::size_t c = static_cast<std::size_t>(sprite->index / 4);
        if (c >= n) {
            // The layout cut the text before this sprite: it and every later one go.
            if (const std::u16string units = Host::Utf8::ToUtf16(_text); units.size() >= c)
                _text = Host::Utf8::FromUtf16(std::u16string_view(units).substr(0, c));
            for (std::size_t j = i; j < m_SpriteInfo.size(); ++j)
                Qor::Utility::Pool<SpriteTagInfo>::Release(m_SpriteInfo[j]);
            // Shrinks the list right after the release, so UpdateDrawSprite never meets a pointer
            // that went back to the pool. The list is in text order, which is why the later
            // sprites can go unchecked.
            m_SpriteInfo.resize(i);
            break;
        }
        const int quad = m_CharacterPos[c];
        if (vh.currentVertCount() < 4 * quad + 4) continue;
        if (!toWorld) toWorld = Utility::PointMap::ToWorld(*transform());
        for (int j = 0; j < 4; ++j) {
            vh.PopulateUIVertex(m_TempVertex, 4 * quad + j);
            // All four corners get the same texture coordinate, so the placeholder quad samples
            // one point of the font texture instead of a glyph; the picture itself comes from the
            // manager's graphics.
            m_TempVertex.uv0 = Host::Vector4{};
            sprite->positions[static_cast<std::size_t>(j)] =
                (*toWorld)(m_TempVertex.position) + Host::Vector3{sprite->xOffset, sprite->yOffset, 0.0f};
            vh.SetUIVertex(m_TempVertex, 4 * quad + j);
        }
    }
}

void QorRichText::DealHrefInfo(Host::VertexHelper& vh) {
    const std::size_t n = m_CharacterPos.size();
    const int count = vh.currentVertCount();
    for (HrefInfo* link : m_ListHrefInfos) {
        const auto s = static_cast<std::size_t>(link->startIndex / 4);
        const auto e = static_cast<std::size_t>(link->endIndex / 4);
        // n is one more than the character count, so a link ending exactly at the end of the
        // layout is still found; one that reaches further was cut and is skipped.
        if (s >= n || e >= n) continue;
        link->boxes.clear();
        const int first = 4 * m_CharacterPos[s];
        if (first >= count) continue;
        vh.PopulateUIVertex(m_TempVertex, first);
        Host::Rect box(m_TempVertex.position.x, m_TempVertex.position.y, 0.0f, 0.0f);
        // The box starts as a point at the first vertex and grows with each further one. If it
        // spans x = 80 to 100 and the next vertex lies at x = 0, it is closed and a second box
        // begins there.
        for (int t = first; t < 4 * m_CharacterPos[e] && t < count; ++t) {
            vh.PopulateUIVertex(m_TempVertex, t);
            const Host::Vector3 p = m_TempVertex.position;
            if (p.x < box.xMin()) {
                // Left of the box: the link went on to a new line.
                link->boxes.push_back(box);
                box = Host::Rect(p.x, p.y, 0.0f, 0.0f);
            } else {
                box = Host::Rect::MinMaxRect(std::min(box.xMin(), p.x), std::min(box.yMin(), p.y),
                                             std::max(box.xMax(), p.x), std::max(box.yMax(), p.y));
            }
        }
        // The loop stores a box only when a new one begins, so the last one is still open here.
        link->boxes.push_back(box);
    }
}

void QorRichText::DrawHrefUnderline(Host::VertexHelper& vh) {
    if (WithoutUnderLine) return;
    // Nothing to underline: the "_" need not be laid out.
    if (std::none_of(m_ListHrefInfos.begin(), m_ListHrefInfos.end(),
                     [](const HrefInfo* h) { return !h->boxes.empty(); }))
        return;
    // A generator of its own keeps the layout of the text in cachedTextGenerator intact;
    // Invalidate drops what the last user of the pooled object laid out.
    Host::TextGenerator* generator = Qor::Utility::Pool<Host::TextGenerator>::Get();
    generator->Invalidate();
    const Host::RectTransform* rt = rectTransform();
    const Host::Rect r = rt ? rt->rect() : Host::Rect{};
    generator->Populate("_", GetGenerationSettings({r.width, r.height}));
    const std::vector<Host::UIVertex>& glyph = generator->verts();
    if (glyph.size() >= 4) {
        // White counts as not set: the underline then takes the text's own colour with KeepColor
        // and the link colour without.
        const Host::Color color = SqrDistance(UnderLineColor, Host::Color::white()) >= kApproximately ? UnderLineColor
                                  : KeepColor                                                         ? this->color()
                                                                                                      : kLinkColor;
        // The strip hangs down from the bottom edge of the box, 4 units deep at a font size of 20.
        const float depth = -0.2f * static_cast<float>(fontSize());
        for (const HrefInfo* link : m_ListHrefInfos) {
            for (const Host::Rect& box : link->boxes) {
                const Host::Vector3 a{box.x, box.y, 0.0f};
                const Host::Vector3 b = a + Host::Vector3{box.width, 0.0f, 0.0f};
                const std::array<Host::Vector3, 4> corners{a, b, b + Host::Vector3{0.0f, depth, 0.0f},
                                                           a + Host::Vector3{0.0f, depth, 0.0f}};
                for (std::size_t k = 0; k < 4; ++k) {
                    // The copied "_" supplies the texture coordinates; its corners are then moved
                    // so that one glyph stretches over the whole box width.
                    m_TempVerts[k] = glyph[k];
                    m_TempVerts[k].color = Host::Color32(color);
                    m_TempVerts[k].position = corners[k];
                }
                vh.AddUIVertexQuad(m_TempVerts);
            }
        }
    }
    Qor::Utility::Pool<Host::TextGenerator>::Release(generator);
}

void QorRichText::UpdateDrawSprite() {
    QorTextManager* manager = m_InlineManager.Get();
    std::vector<int> current;
    if (manager) {
        std::vector<SpriteTagInfo*> ofPack;
        for (const SpriteTagInfo* sprite : m_SpriteInfo) {
            // current doubles as the set of packs already sent, so each pack goes out once with
            // all its sprites. Packs 1, 2, 1 after a last draw of 1 and 3 mean a call for 1 with
            // two sprites, one for 2 and a null for 3.
            if (std::find(current.begin(), current.end(), sprite->id) != current.end()) continue;
            ofPack.clear();
            for (SpriteTagInfo* s : m_SpriteInfo)
                if (s->id == sprite->id) ofPack.push_back(s);
            // ofPack is refilled for the next pack, so the list behind this pointer holds these
            // sprites only during the call.
            manager->UpdateTextInfo(this, sprite->id, &ofPack);
            current.push_back(sprite->id);
        }
        // A pack this text no longer shows gives its geometry back at once.
        for (const int id : m_LastRenderIndices)
            if (std::find(current.begin(), current.end(), id) == current.end())
                manager->UpdateTextInfo(this, id, nullptr);
    }
    m_LastRenderIndices = std::move(current);
    if (manager) manager->UpdateRenderIndicesNew();
}

// Cuts the text from the left so that its tail stays narrower than the rect, walking back from the
// end and taking a sprite tag or an emoji whole. With a width of 50 and characters of 20 the sums
// are 20, 40 and 60, so "abcd" gives "cd".
std::string QorRichText::GetVisibleRichTextRightToLeftInRect(std::string_view inputText, Host::Rect rect) {
    if (inputText.empty()) return std::string(inputText);
    try {
        const std::u16string s = Host::Utf8::ToUtf16(inputText);
        struct Span {
            float width;
            int start;
            int length;
        };
        const bool hasManager = m_InlineManager.Get() != nullptr;
        const auto& registry = QorTextManager::IndexSpriteInfo();
        const auto groupWidth = [&](int pack, const std::string& name) {
            // Without a manager or a matching sprite the width is 0: the tag is still taken as one
            // piece but uses no room.
            if (!hasManager) return 0.0f;
            const auto p = registry.find(pack);
            if (p == registry.end()) return 0.0f;
            const auto g = p->second.find(name);
            return g == p->second.end() ? 0.0f : g->second.Size * g->second.Width;
        };
        std::vector<Span> spans;
        TagMatch m;
        for (std::size_t from = 0; NextTag(std::u16string_view(s), from, m); from = m.end) {
            int number = 0;
            // Links get no span, so their markup is measured character by character like plain
            // text.
            if (!PackNumber(std::u16string_view(s).substr(m.numberStart, m.numberEnd - m.numberStart), number) ||
                number < 0)
                continue;
            const std::string name =
                Host::Utf8::FromUtf16(std::u16string_view(s).substr(m.nameStart, m.nameEnd - m.nameStart));
            spans.push_back({groupWidth(number, name), static_cast<int>(m.start), static_cast<int>(m.end - m.start)});
        }
        const std::vector<Foundation::EmojiCodePoint>* entries = nullptr;
        Foundation::ReplaceEmojiInStringWithTagEx(inputText, entries, EmojiStartTag, EmojiEndTag, true);
        for (const Foundation::EmojiCodePoint& e : *entries) {
            char hex[16];
            // Emoji are looked up in pack 0 under their code point in upper-case hex, so U+1F600
            // becomes "1F600".
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(e.EmojiPoint));
            const Span span{groupWidth(0, hex), e.FirstPointIndex, e.Length};
            // The spans stay sorted by start, because the loop below compares only the last one
            // with the position it has reached.
            const auto after =
                std::find_if(spans.begin(), spans.end(), [&](const Span& x) { return x.start > span.start; });
            spans.insert(after, span);
        }
        Host::TextGenerationSettings settings = GetGenerationSettings({rect.width, rect.height});
        settings.generateOutOfBounds = true;
        Host::TextGenerator& generator = cachedTextGenerator();
        int start = static_cast<int>(s.size()) - 1;
        int f = start;
        float sum = 0.0f;
        while (true) {
            float measure = 0.0f;
            int first = f;
            if (!spans.empty() && spans.back().start + spans.back().length - 1 == f) {
                measure = spans.back().width * pixelsPerUnit();
                first = spans.back().start;
                spans.pop_back();
            } else {
                generator.Populate(Host::Utf8::FromUtf16(std::u16string_view(s).substr(f, 1)), settings);
                for (const Host::UICharInfo& c : generator.characters()) measure += c.charWidth;
            }
            sum += measure;
            // start moves only after this test, so the piece that reaches the width is left out;
            // if the very first one does, start is still the last unit.
            if (sum >= rect.width) break;
            start = first;
            f = start - 1;
            if (f < 0) break;
        }
        return Host::Utf8::FromUtf16(std::u16string_view(s).substr(static_cast<std::size_t>(start)));
    } catch (const std::exception& ex) {
        D::Error(std::string(ex.what()) + "\n");
        return std::string(inputText);
    }
}

void QorRichText::PostProcessSpriteInfo(std::vector<SpriteTagInfo*>& spriteTags) const {
    for (SpriteTagInfo* sprite : spriteTags) {
        // Corners 0 and 1 are the top, 2 and 3 the bottom. The bottom stays and the height is
        // scaled: a sprite from 10 to 30 with a factor of 1.5 ends at 10 + 30 = 40.
        const float h = (sprite->positions[0].y - sprite->positions[3].y) * emojiScaleFactor;
        sprite->positions[0].y = sprite->positions[3].y + h;
        sprite->positions[1].y = sprite->positions[2].y + h;
    }
}

void QorRichText::OnPointerClick(Host::PointerEventData& eventData) {
    const Host::RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto local = Host::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, eventData.position,
                                                                                      eventData.pressEventCamera());
    if (!local) return;
    for (const HrefInfo* link : m_ListHrefInfos) {
        for (const Host::Rect& box : link->boxes) {
            // The left and bottom edges belong to the box, the right and top ones don't, so a
            // point on an edge shared by two boxes hits just one.
            if (local->x >= box.x && local->x < box.x + box.width && local->y >= box.y &&
                local->y < box.y + box.height) {
                // Copied: a listener may change the text and with it the links.
                const std::string name = link->name;
                const int id = link->id;
                OnHrefClick.Raise(name, id);
                return;
            }
        }
    }
}

void QorRichText::OnEnable() {
    QorText::OnEnable();
    SetSupportRichText(true);
    if (!m_InlineManager) m_InlineManager = GetComponentInParent<QorTextManager>();
    // OnDisable gave the sprites and links back to the pool, so they have to be made anew even
    // when the text is the same.
    _text = GetOutputText(m_BaseText);
}

void QorRichText::Start() {
    QorText::Start();
    if (!m_InlineManager) m_InlineManager = GetComponentInParent<QorTextManager>();
}

void QorRichText::Update() {
    const Host::Transform* t = transform();
    const Host::Vector3 position = t->position();
    const Host::Vector3 scale = t->lossyScale();
    const Host::Quaternion rotation = t->rotation();
    // The sprite corners are kept in world space, so a moved text must build again.
    if ((position - m_OriginalPos).SqrMagnitude() >= kApproximately ||
        (scale - m_OriginalScale).SqrMagnitude() >= kApproximately ||
        Host::Quaternion::Dot(rotation, m_OriginalRotation) <= 0.999999f) {
        SetVerticesDirty();
        // The reference moves only when a rebuild is asked for, so a slow drift adds up until it
        // passes a threshold. For the rotation, 0.999999 is a turn of about 0.16 degrees.
        m_OriginalPos = position;
        m_OriginalScale = scale;
        m_OriginalRotation = rotation;
    }
}

void QorRichText::OnDisable() {
    QorText::OnDisable();
    ReleaseSpriteTageInfo();
    ReleaseHrefInfos();
    // With the sprite list already empty, this passes null to the manager for each pack drawn last
    // and so gives the geometry back. Run before the release, it would send the sprites again.
    UpdateDrawSprite();
}

}  // namespace Qor::UI
