// RTLSupport: decides whether a text needs right-to-left treatment and runs it: Arabic letters
// joined into their presentation forms, diacritics and digits kept, each piece reordered into
// visual order with the localization markers honoured, line by line for texts the engine wraps.
// Positions count UTF-16 units; texts are UTF-8 at the API. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/base/EnumNames.h"

namespace Host {
enum class TextAnchor;  // host/ui/Text.h
class Font;
}  // namespace Host

class RTLSupport {
public:
    struct FixResult {
        std::string text;
        bool generateNewLines = false;  // line breaks were inserted because the text wrapped
        bool serialOrder = false;       // some line was reordered
    };

    enum class TagType { None = 0, Opening = 1, Closing = 2, SelfContained = 3 };

    // A range that a line break must not split; Start and End are inclusive UTF-16 indices.
    struct Tag {
        int Start = 0;
        int End = 0;
        int HashCode = 0;
        TagType Type = TagType::None;
    };

    // The markers that localized texts carry under Arabic.
    struct TagDef {
        static constexpr std::string_view LtrS = "<ltr>";
        static constexpr std::string_view LtrE = "</ltr>";
        static constexpr std::string_view Cut = "<cut/>";
        static constexpr std::string_view Clip = "<clip/>";
    };

    // A closing tag that does not close the innermost open one.
    class TagMatchException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The lines a text generator lays a paragraph out in: the first character of each line, in
    // UTF-16 units of the UTF-8 paragraph given, in order (the host's generator with its settings).
    using LineLayout = std::function<std::vector<int>(std::string_view paragraph)>;

    // Whether Arabic is the current language; the localization manager fills the source.
    static bool IsActive();
    static void SetActiveSource(bool (*source)());

    // Some unit lies in an Arabic block (U+0600-06FF, U+0870-08FF, U+FB50-FDFF, U+FE70-FEFF).
    static bool HasArabic(std::string_view text);
    // Arabic letters, or, with Arabic active, a first ':' at index 1 or later with a space beside it.
    static bool NeedFix(std::string_view text);

    // The piecewise fix: pieces between "\n" and "<clip/>" shaped and reordered on their own; the
    // input itself when empty or not in need of a fix.
    static std::string Fix(std::string_view input, bool farsi, bool fixTextTags, bool preserveNumbers,
                           bool fixLigature);
    // The same into `output` (emptied first); an input that needs no fix is copied unchanged.
    static void Fix(std::string_view input, std::u16string& output, bool farsi, bool fixTextTags, bool preserveNumbers,
                    bool fixLigature);
    // Shapes one piece into `output` (emptied first); true when it was reordered.
    static bool FixRTL(std::u16string_view input, std::u16string& output, bool farsi, bool fixTextTags,
                       bool preserveNumbers, bool fixLigature);
    // The line-wise fix of a text that `layout` wraps: breaks inserted where it wraps, then each
    // line reordered on its own.
    static FixResult Fix(std::string_view input, const LineLayout& layout, bool farsi, bool fixTextTags,
                         bool preserveNumbers);
    // Reorders each "\n"-separated line of `input` into `output`; the OR of the lines' flags.
    static bool FixLines(std::u16string_view input, std::u16string& output, bool farsi, bool fixTextTags,
                         bool preserveNumbers);
    // The rich-text tags of `input`, then its link markups ("[-7#name]"), as protected ranges.
    static void FindTags(std::u16string_view input, std::vector<Tag>& tags);

    // The fonts with Arabic letters that Latin fonts are mapped to: font name -> (file under
    // FontFolder, the font once loaded). Filled once per host run; loaded fonts are kept.
    struct MappedFont {
        std::string file;
        std::shared_ptr<Host::Font> font;
    };
    static constexpr std::string_view FontFolder = "Assets/Tolm/Res/Common/Fonts/";
    static std::unordered_map<std::string, MappedFont>& FontMap();
    // Loads a font asset by its path; resource management's loader, installed by the localization
    // manager (this layer lies below it). Gives back the loader it replaces.
    using FontLoader = std::function<std::shared_ptr<Host::Font>(const std::string& assetPath)>;
    static FontLoader SetFontLoader(FontLoader loader);
    // The right-to-left counterpart of a mapped font (by its name without folder and extension),
    // loaded on first use and the same object after; any other font unchanged; none for none. A
    // failed load gives none and is tried again next time. A loaded font without fallbacks of its
    // own takes the default font and the default's fallbacks.
    static std::shared_ptr<Host::Font> RemapFont(const std::shared_ptr<Host::Font>& font);

    // Left alignments become right ones; every other anchor comes back unchanged.
    static Host::TextAnchor RemapToRtlAlignment(Host::TextAnchor anchor);

    // Closes the tags open at each "\n", "<cut/>" and "<clip/>" before it and reopens them after.
    // Throws TagMatchException on a closing tag that does not match; `text` is then unchanged.
    static void PrepareTags(std::u16string& text);
};
HOST_ENUM_NAMES(RTLSupport::TagType, None, Opening, Closing, SelfContained);
