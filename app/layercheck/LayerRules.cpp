/*
 * Turns the text of layers.txt into Rules and judges source text against them, line by line and by
 * the shape of each line rather than by parsing C++. ParseRules builds the Rules, Locate maps a
 * path to a Place in them, and MayReach compares two Places. IndexTypes has to run over the tree's
 * files before CheckFile, which resolves forward declarations through the index it fills.
 * CheckFile in turn records the allowances it relied on, and UnusedAllowances compares that record
 * with the rules at the end. The caller holds all of this state; nothing is remembered here
 * between calls.
 */
#include "app/layercheck/LayerRules.h"

#include <cctype>
#include <sstream>

namespace Brask::LayerCheck {
namespace {

// Splits on any run of whitespace, so tabs and the carriage return of a CRLF line never end up in
// a word. A blank line gives an empty vector.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Whether `path` lies under the entry `folder`: the folder itself, a file inside it, or (for an
// entry that names a file without its extension) that file's header or source.
bool UnderFolder(std::string_view path, std::string_view folder) {
    if (path == folder) return true;
    if (path.size() <= folder.size() || !path.starts_with(folder)) return false;
    // The character after the prefix decides. With the entry lib/a/Top, lib/a/Top/X.h passes on
    // '/', lib/a/Top.cpp on '.', and lib/a/TopMore.h fails on 'M'. A '.' counts only if no '/'
    // follows, so lib/a.b/X.h is not under lib/a. The size test above keeps this index inside the
    // path.
    const char next = path[folder.size()];
    return next == '/' || (next == '.' && path.find('/', folder.size()) == std::string_view::npos);
}

// Looks at the folders of the library line only, not at its floors, so a path can be in a library
// and still be on no floor.
bool InLibrary(const Library& library, std::string_view path) {
    for (const std::string& folder : library.folders)
        if (UnderFolder(path, folder)) return true;
    return false;
}

bool IsHeader(std::string_view path) {
    return path.ends_with(".h") || path.ends_with(".hpp");
}

// The lines of a file with comments blanked out (line numbers kept), so a commented-out include
// or an enum named in a comment is not read as code.
std::vector<std::string> CodeLines(std::string_view content) {
    std::vector<std::string> lines;
    std::string current;
    // Carried across line ends, so a block comment may span lines. Each newline still pushes a
    // line, even an empty one, which keeps index + 1 equal to the line number.
    bool inBlock = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        const char next = i + 1 < content.size() ? content[i + 1] : '\0';
        if (c == '\n') {
            lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next line
            // is gathered in it.
            current.clear();
            continue;
        }
        if (inBlock) {
            if (c == '*' && next == '/') {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (c == '/' && next == '*') {
            inBlock = true;
            ++i;
            continue;
        }
        // Stops just before the newline, so the next turn of the loop still ends the line.
        if (c == '/' && next == '/') {
            while (i + 1 < content.size() && content[i + 1] != '\n') ++i;
            continue;
        }
        current += c;
    }
    // A last line without a newline counts too, while a text that ends in a newline gets no extra
    // empty line.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// Words the reason for a pair that MayReach refused, and relies on that refusal: with equal
// libraries and different floors, the target can only be the higher one. Both library numbers must
// index rules.libraries, as those from Locate do.
std::string WhyNot(const Rules& rules, const Place& from, const Place& to) {
    if (to.library != from.library)
        return "library " + rules.libraries[static_cast<std::size_t>(to.library)].name + " is above library " +
               rules.libraries[static_cast<std::size_t>(from.library)].name;
    if (to.floor == from.floor) return to.folder + " is another folder of the same floor as " + from.folder;
    return to.folder + " is on a floor above " + from.folder;
}

// A cursor over one line of code, for the few shapes the check reads.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // The cast is needed because std::isspace is undefined for negative values, which a signed
    // char gives for bytes above 127.
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Takes `c` after any space.
    bool Take(char c) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // An identifier (or, with `qualified`, a name with "::" in it) after any space; empty if none.
    std::string Name(bool qualified = false) {
        SkipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (qualified && c == ':'))
                ++pos_;
            else
                break;
        }
        return std::string(text_.substr(start, pos_ - start));
    }
    // Takes the word `word` (not a prefix of a longer name) after any space.
    bool TakeWord(std::string_view word) {
        // Reads the whole identifier before comparing, so "class" does not match "classes". On a
        // miss the cursor goes back, which lets callers try one word after another.
        const std::size_t saved = pos_;
        if (Name() == word) return true;
        pos_ = saved;
        return false;
    }
    // A view into the text given to the constructor, not a copy, so it lasts only as long as that
    // text.
    std::string_view Rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Ignores trailing spaces, tabs and a carriage return; text with nothing else in it gives false.
bool EndsWithSemicolon(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t\r");
    return last != std::string_view::npos && text[last] == ';';
}

// #include "path"
std::optional<std::string> ReadInclude(std::string_view line) {
    Cursor c(line);
    // Space is skipped before each part, so "#  include" is read too. An include in angle brackets
    // fails at the quote and is not judged.
    if (!c.Take('#') || !c.TakeWord("include") || !c.Take('"')) return std::nullopt;
    const std::string_view rest = c.Rest();
    const std::size_t end = rest.find('"');
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, end));
}

// [friend] class|struct Name;
std::optional<std::string> ReadForwardDeclaration(std::string_view line) {
    Cursor c(line);
    c.TakeWord("friend");
    if (!c.TakeWord("class") && !c.TakeWord("struct")) return std::nullopt;
    std::string name = c.Name();
    // The ';' has to come right after the name, which keeps "class Up : public Base {" and "struct
    // Twice {};" from being read as declarations.
    if (name.empty() || !c.Take(';')) return std::nullopt;
    return name;
}

// [template <...>] class|struct Name [final] followed by a body, a base list or the line's end.
std::optional<std::string> ReadDefinition(std::string_view line) {
    Cursor c(line);
    if (c.TakeWord("template")) {
        const std::size_t close = c.Rest().rfind('>');
        if (close == std::string_view::npos) return std::nullopt;
        c = Cursor(c.Rest().substr(close + 1));
    }
    // A line that holds only the template head gives none here; the class line below it is then
    // read by itself.
    if (!c.TakeWord("class") && !c.TakeWord("struct")) return std::nullopt;
    std::string name = c.Name();
    if (name.empty()) return std::nullopt;
    c.TakeWord("final");
    c.SkipSpace();
    const std::string_view rest = c.Rest();
    // An empty rest counts because the brace may stand on the next line. A single ':' opens a base
    // list, while "::" continues a qualified name such as Outer::Inner, which is not taken.
    const bool bodyOrBase = rest.empty() || rest[0] == '{' || (rest[0] == ':' && !rest.starts_with("::"));
    if (!bodyOrBase || (rest.find('{') == std::string_view::npos && EndsWithSemicolon(rest))) return std::nullopt;
    return name;
}

// enum [class|struct] Name ..., unless it is only a declaration ("enum class Name : int;").
std::optional<std::string> ReadEnum(std::string_view line) {
    Cursor c(line);
    if (!c.TakeWord("enum")) return std::nullopt;
    if (!c.TakeWord("class")) c.TakeWord("struct");
    std::string name = c.Name();
    if (name.empty()) return std::nullopt;
    const std::string_view rest = c.Rest();
    // Only a ';' without a '{' marks a mere declaration, so "enum class Mode : int {" counts even
    // when its values are on later lines.
    if (rest.find('{') == std::string_view::npos && EndsWithSemicolon(rest)) return std::nullopt;
    return name;
}

// The first arguments of every HOST_ENUM_NAMES( on a line.
void ReadEnumNames(std::string_view line, std::vector<std::string>& out) {
    constexpr std::string_view kMacro = "HOST_ENUM_NAMES(";
    for (std::size_t at = line.find(kMacro); at != std::string_view::npos; at = line.find(kMacro, at + 1)) {
        Cursor c(line.substr(at + kMacro.size()));
        // Qualified, so that S::Direction comes out whole; the caller cuts it down with LastName.
        std::string name = c.Name(true);
        if (!name.empty() && c.Take(',')) out.push_back(std::move(name));
    }
}

// S::Direction gives Direction, the form in which ReadEnum returns a name, so the two can be
// compared.
std::string LastName(const std::string& qualified) {
    const auto colon = qualified.rfind(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}

}  // namespace

// Order carries meaning: a floor line belongs to the library line last seen, and libraries and
// floors rank by position. Parsing stops at the first bad line; on success `error` is left as it
// was.
std::optional<Rules> ParseRules(std::string_view text, std::string& error) {
    Rules rules;
    std::istringstream in{std::string(text)};
    int number = 0;
    // Shared by all libraries, so a folder can be placed only once in the whole file.
    std::set<std::string> placed;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so messages give the line number in
        // the file.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        const std::string& verb = words[0];
        if (verb == "library") {
            if (words.size() < 3) return fail("a library line names the library and at least one folder");
            rules.libraries.push_back({words[1], {words.begin() + 2, words.end()}, {}, {}});
        } else if (verb == "floor") {
            if (rules.libraries.empty()) return fail("a floor line comes after the line of its library");
            if (words.size() < 2) return fail("a floor line names at least one folder");
            Library& library = rules.libraries.back();
            std::vector<std::string> floor;
            for (auto word = words.begin() + 1; word != words.end(); ++word) {
                std::size_t start = 0;
                // Splits the word at each '+'. For "lib/g+lib/h", plus is 5 and gives lib/g; then
                // start is 6 and plus is npos, so substr clamps the count, gives lib/h and the
                // loop breaks. For "lib/a+", start reaches the word's length, where substr gives
                // the empty string refused below.
                for (std::size_t plus = word->find('+');; plus = word->find('+', start)) {
                    const std::string folder = word->substr(start, plus - start);
                    if (folder.empty()) return fail("'" + *word + "' joins an empty folder");
                    if (!InLibrary(library, folder))
                        return fail(folder + " is not inside a folder of library " + library.name);
                    if (!placed.insert(folder).second) return fail(folder + " is on two floors");
                    // The joined word is the group's identity: lib/g and lib/h both map to
                    // "lib/g+lib/h", so MayReach only compares strings. A folder standing alone
                    // gets no entry.
                    if (word->find('+') != std::string::npos) library.groups[folder] = *word;
                    floor.push_back(folder);
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
            }
            library.floors.push_back(std::move(floor));
        } else if (verb == "allow") {
            if (words.size() < 3) return fail("an allow line names a file and the types it may declare");
            // Adds to the set of an earlier allow line for the same file instead of replacing it.
            rules.allowed[words[1]].insert(words.begin() + 2, words.end());
        } else {
            return fail("unknown word '" + verb + "' (library, floor or allow)");
        }
    }
    if (rules.libraries.empty()) {
        error = "no library line";
        return std::nullopt;
    }
    return rules;
}

std::optional<Place> Locate(const Rules& rules, std::string_view path) {
    for (std::size_t l = 0; l < rules.libraries.size(); ++l) {
        const Library& library = rules.libraries[l];
        if (!InLibrary(library, path)) continue;
        // A library without floors is floor 0 throughout, and its places keep an empty folder, so
        // MayReach sees its files as one folder. With floors, -1 remains if no entry covers the
        // path.
        Place place{static_cast<int>(l), library.floors.empty() ? 0 : -1, {}, {}};
        // The longest matching entry wins, whatever its floor: lib/a/Top.cpp lies under both lib/a
        // and lib/a/Top, and takes the floor of the latter.
        for (std::size_t f = 0; f < library.floors.size(); ++f)
            for (const std::string& folder : library.floors[f])
                if (UnderFolder(path, folder) && folder.size() > place.folder.size()) {
                    place.floor = static_cast<int>(f);
                    place.folder = folder;
                }
        if (const auto group = library.groups.find(place.folder); group != library.groups.end())
            place.group = group->second;
        return place;
    }
    return std::nullopt;
}

bool MayReach(const Place& from, const Place& to) {
    // Library numbers are ranks, since they follow the order in the rules. Floors are compared
    // only within one library.
    if (to.library != from.library) return to.library < from.library;
    if (from.floor < 0 || to.floor < 0) return true;  // reported on its own
    // Sharing a floor is not enough: lib/b may not reach lib/c beside it, but lib/g reaches lib/h
    // through their group. Without the empty test, any two ungrouped folders would match.
    return to.floor < from.floor || to.folder == from.folder || (!to.group.empty() && to.group == from.group);
}

void IndexTypes(const Rules& rules, std::string_view path, std::string_view content,
                std::map<int, TypeIndex>& byLibrary) {
    const std::optional<Place> place = Locate(rules, path);
    if (!place || place->floor < 0) return;
    for (const std::string& line : CodeLines(content)) {
        // The set gathers each file that defines the name, which is how CheckFile notices a type
        // with several places.
        if (const std::optional<std::string> name = ReadDefinition(line))
            byLibrary[place->library][*name].insert(std::string(path));
    }
}

std::vector<Finding> CheckFile(const Rules& rules, const std::map<int, TypeIndex>& types, std::string_view path,
                               std::string_view content, Allowances& used) {
    std::vector<Finding> findings;
    const std::optional<Place> from = Locate(rules, path);
    if (!from) return findings;
    const std::string file(path);
    // Without a floor no direction can be judged, so this one finding replaces all others for the
    // file.
    if (from->floor < 0) {
        findings.push_back({file, 1, "its folder is on no floor of layers.txt"});
        return findings;
    }
    const std::vector<std::string> lines = CodeLines(content);
    const bool header = IsHeader(path);
    // Gathered before the main loop, so a HOST_ENUM_NAMES line below its enum is already known
    // when the enum is reached.
    std::set<std::string> named;
    if (header)
        for (const std::string& line : lines) {
            std::vector<std::string> names;
            ReadEnumNames(line, names);
            for (const std::string& name : names) named.insert(LastName(name));
        }
    const auto allowedHere = rules.allowed.find(file);
    const auto typesHere = types.find(from->library);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (const std::optional<std::string> target = ReadInclude(line)) {
            // A target that Locate cannot place, such as a third-party header, is passed over.
            if (const std::optional<Place> to = Locate(rules, *target); to && !MayReach(*from, *to))
                findings.push_back({file, number, "includes " + *target + ": " + WhyNot(rules, *from, *to)});
            continue;
        }
        // In a source file only the includes are judged.
        if (!header) continue;
        if (const std::optional<std::string> name = ReadForwardDeclaration(line)) {
            // Only types of the file's own library are looked up here.
            if (typesHere == types.end()) continue;
            const auto defined = typesHere->second.find(*name);
            if (defined == typesHere->second.end()) continue;
            // A name defined in more than one place is not known well enough to judge.
            std::optional<Place> to;
            bool onePlace = true;
            for (const std::string& where : defined->second) {
                const std::optional<Place> at = Locate(rules, where);
                // `to` holds the place of the previous file and is empty on the first turn. Two
                // files of one folder give equal places and so count as one.
                if (to && at != to) onePlace = false;
                to = at;
            }
            if (!onePlace || !to || MayReach(*from, *to)) continue;
            // Asked only once the declaration is known to reach upwards, so an allowance that is
            // not needed stays out of `used` and is reported later.
            if (allowedHere != rules.allowed.end() && allowedHere->second.contains(*name)) {
                used.emplace(file, *name);
                continue;
            }
            findings.push_back({file, number,
                                "declares " + *name + ", which " + *defined->second.begin() +
                                    " defines: " + WhyNot(rules, *from, *to)});
            continue;
        }
        if (const std::optional<std::string> name = ReadEnum(line); name && !named.contains(*name))
            findings.push_back({file, number, "enum " + *name + " has no HOST_ENUM_NAMES line beside it"});
    }
    return findings;
}

std::vector<Finding> UnusedAllowances(const Rules& rules, const Allowances& used) {
    std::vector<Finding> findings;
    for (const auto& [file, names] : rules.allowed)
        for (const std::string& name : names)
            if (!used.contains({file, name}))
                findings.push_back(
                    {"layers.txt", 0, "allows " + file + " to declare " + name + ", which it no longer needs"});
    return findings;
}

}  // namespace Brask::LayerCheck
