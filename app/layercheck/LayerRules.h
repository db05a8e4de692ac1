// The include order of the code base, as written in layers.txt, and the check of one source file
// against it: includes, forward declarations of types an upper floor defines, and enums without
// names. Plain data and pure functions; any thread.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Brask::LayerCheck {

// One library and its floors, lowest first. A floor is a set of folders (paths from the root);
// a library written without floors is one floor of its own folders. Folders written joined by '+'
// on a floor line are one group: they reach each other, as the files of one folder do.
struct Library {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::vector<std::string>> floors;
    std::map<std::string, std::string> groups;  // folder -> the joined word of its group
};

struct Rules {
    std::vector<Library> libraries;  // in their one-way order, lowest first
    // File -> type names it may declare although a floor above it defines them.
    std::map<std::string, std::set<std::string>> allowed;
};

// Where a file or folder sits: its library, its floor inside it, the floor's folder and the group
// of folders that folder belongs to (empty when none).
struct Place {
    int library = -1;
    int floor = -1;
    std::string folder;
    std::string group;
    bool operator==(const Place&) const = default;
};

struct Finding {
    std::string file;
    int line = 0;
    std::string message;
};

// Reads layers.txt; none with "line N: why" in `error` for a malformed file.
std::optional<Rules> ParseRules(std::string_view text, std::string& error);

// None for a path outside every library; a place with floor -1 for a folder of a library with
// floors that none of them names.
std::optional<Place> Locate(const Rules& rules, std::string_view path);

// Whether code at `from` may include or name code at `to`: its own folder or group, or any floor
// below, or any library below.
bool MayReach(const Place& from, const Place& to);

// Type name -> the files that define it (a class or struct with a body), for one library.
using TypeIndex = std::map<std::string, std::set<std::string>>;
void IndexTypes(const Rules& rules, std::string_view path, std::string_view content,
                std::map<int, TypeIndex>& byLibrary);

// (file, type) pairs of Rules::allowed that some declaration needed.
using Allowances = std::set<std::pair<std::string, std::string>>;

// Everything wrong with one file of the tree (`path` from the root, `content` its text). Adds the
// allowances it relied on to `used`.
std::vector<Finding> CheckFile(const Rules& rules, const std::map<int, TypeIndex>& types, std::string_view path,
                               std::string_view content, Allowances& used);

// The allowances of `rules` that no file relied on, one finding each.
std::vector<Finding> UnusedAllowances(const Rules& rules, const Allowances& used);

}  // namespace Brask::LayerCheck
