#include "app/layercheck/LayerRules.h"

#include <regex>
#include <sstream>

namespace Brask::LayerCheck {
namespace {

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
    const char next = path[folder.size()];
    return next == '/' || (next == '.' && path.find('/', folder.size()) == std::string_view::npos);
}

bool IsHeader(std::string_view path) {
    return path.ends_with(".h") || path.ends_with(".hpp");
}

// The lines of a file with comments blanked out (line numbers kept), so a commented-out include
// or an enum named in a comment is not read as code.
std::vector<std::string> CodeLines(std::string_view content) {
    std::vector<std::string> lines;
    std::string current;
    bool inBlock = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        const char next = i + 1 < content.size() ? content[i + 1] : '\0';
        if (c == '\n') {
            lines.push_back(std::move(current));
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
        if (c == '/' && next == '/') {
            while (i + 1 < content.size() && content[i + 1] != '\n') ++i;
            continue;
        }
        current += c;
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::string WhyNot(const Rules& rules, const Place& from, const Place& to) {
    if (to.library != from.library)
        return "library " + rules.libraries[static_cast<std::size_t>(to.library)].name + " is above library " +
               rules.libraries[static_cast<std::size_t>(from.library)].name;
    if (to.floor == from.floor) return to.folder + " is another folder of the same floor as " + from.folder;
    return to.folder + " is on a floor above " + from.folder;
}

const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
const std::regex kForward(R"(^\s*(?:friend\s+)?(?:class|struct)\s+(\w+)\s*;)");
const std::regex kDefinition(R"(^\s*(?:template\s*<.*>\s*)?(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?:\{|:[^:]|:$|$))");
const std::regex kEnum(R"(^\s*enum\s+(?:class\s+|struct\s+)?(\w+)\b(.*)$)");
const std::regex kEnumNames(R"(HOST_ENUM_NAMES\(\s*([\w:]+)\s*,)");

std::string LastName(const std::string& qualified) {
    const auto colon = qualified.rfind(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}

}  // namespace

std::optional<Rules> ParseRules(std::string_view text, std::string& error) {
    Rules rules;
    std::istringstream in{std::string(text)};
    int number = 0;
    std::set<std::string> placed;
    for (std::string line; std::getline(in, line);) {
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
            rules.libraries.push_back({words[1], {words.begin() + 2, words.end()}, {}});
        } else if (verb == "floor") {
            if (rules.libraries.empty()) return fail("a floor line comes after the line of its library");
            if (words.size() < 2) return fail("a floor line names at least one folder");
            Library& library = rules.libraries.back();
            std::vector<std::string> floor(words.begin() + 1, words.end());
            for (const std::string& folder : floor) {
                bool inside = false;
                for (const std::string& top : library.folders) inside = inside || UnderFolder(folder, top);
                if (!inside) return fail(folder + " is not inside a folder of library " + library.name);
                if (!placed.insert(folder).second) return fail(folder + " is on two floors");
            }
            library.floors.push_back(std::move(floor));
        } else if (verb == "allow") {
            if (words.size() < 3) return fail("an allow line names a file and the types it may declare");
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
        bool inside = false;
        for (const std::string& folder : library.folders) inside = inside || UnderFolder(path, folder);
        if (!inside) continue;
        Place place{static_cast<int>(l), library.floors.empty() ? 0 : -1, {}};
        for (std::size_t f = 0; f < library.floors.size(); ++f)
            for (const std::string& folder : library.floors[f])
                if (UnderFolder(path, folder) && folder.size() > place.folder.size()) {
                    place.floor = static_cast<int>(f);
                    place.folder = folder;
                }
        return place;
    }
    return std::nullopt;
}

bool MayReach(const Place& from, const Place& to) {
    if (to.library != from.library) return to.library < from.library;
    if (from.floor < 0 || to.floor < 0) return true;  // reported on its own
    return to.floor < from.floor || to.folder == from.folder;
}

void IndexTypes(const Rules& rules, std::string_view path, std::string_view content,
                std::map<int, TypeIndex>& byLibrary) {
    const std::optional<Place> place = Locate(rules, path);
    if (!place || place->floor < 0) return;
    for (const std::string& line : CodeLines(content)) {
        std::smatch m;
        if (!std::regex_search(line, m, kDefinition)) continue;
        if (line.find('{') == std::string::npos && line.find_last_not_of(" \t\r") != std::string::npos &&
            line[line.find_last_not_of(" \t\r")] == ';')
            continue;
        byLibrary[place->library][m[1]].insert(std::string(path));
    }
}

std::vector<Finding> CheckFile(const Rules& rules, const std::map<int, TypeIndex>& types, std::string_view path,
                               std::string_view content, Allowances& used) {
    std::vector<Finding> findings;
    const std::optional<Place> from = Locate(rules, path);
    if (!from) return findings;
    const std::string file(path);
    if (from->floor < 0) {
        findings.push_back({file, 1, "its folder is on no floor of layers.txt"});
        return findings;
    }
    const std::vector<std::string> lines = CodeLines(content);
    const bool header = IsHeader(path);
    std::set<std::string> named;
    if (header)
        for (const std::string& line : lines)
            for (std::sregex_iterator it(line.begin(), line.end(), kEnumNames), end; it != end; ++it)
                named.insert(LastName((*it)[1]));
    const auto allowedHere = rules.allowed.find(file);
    const auto typesHere = types.find(from->library);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        std::smatch m;
        if (std::regex_search(line, m, kInclude)) {
            const std::string target = m[1];
            if (const std::optional<Place> to = Locate(rules, target); to && !MayReach(*from, *to))
                findings.push_back({file, number, "includes " + target + ": " + WhyNot(rules, *from, *to)});
            continue;
        }
        if (!header) continue;
        if (std::regex_search(line, m, kForward) && typesHere != types.end()) {
            const std::string name = m[1];
            const auto defined = typesHere->second.find(name);
            if (defined == typesHere->second.end()) continue;
            // A name defined in more than one place is not known well enough to judge.
            std::optional<Place> to;
            bool onePlace = true;
            for (const std::string& where : defined->second) {
                const std::optional<Place> at = Locate(rules, where);
                if (to && at != to) onePlace = false;
                to = at;
            }
            if (!onePlace || !to || MayReach(*from, *to)) continue;
            if (allowedHere != rules.allowed.end() && allowedHere->second.contains(name)) {
                used.emplace(file, name);
                continue;
            }
            findings.push_back({file, number,
                                "declares " + name + ", which " + *defined->second.begin() +
                                    " defines: " + WhyNot(rules, *from, *to)});
            continue;
        }
        if (std::regex_search(line, m, kEnum)) {
            const std::string rest = m[2];
            const bool forwardOnly = rest.find('{') == std::string::npos &&
                                     rest.find_last_not_of(" \t\r") != std::string::npos &&
                                     rest[rest.find_last_not_of(" \t\r")] == ';';
            if (!forwardOnly && !named.contains(m[1]))
                findings.push_back(
                    {file, number, "enum " + std::string(m[1]) + " has no HOST_ENUM_NAMES line beside it"});
        }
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
