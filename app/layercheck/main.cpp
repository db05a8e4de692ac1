// layercheck [ROOT]: checks every non-test source file of the tree at ROOT (default: the working
// folder) against ROOT/layers.txt and prints "file:line: what is wrong" for each finding.
// Exit code 0: the tree keeps the order; 1: findings; 2: the rules or the tree could not be read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/layercheck/LayerRules.h"

namespace fs = std::filesystem;
using namespace Brask::LayerCheck;

namespace {

// Binary mode keeps the bytes unchanged. An empty file is a success with empty text, since only
// the opening is tested.
bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Source files of the library folders, paths from the root with '/', tests left out.
std::vector<std::string> SourceFiles(const fs::path& root, const Rules& rules) {
    std::vector<std::string> files;
    for (const Library& library : rules.libraries)
        for (const std::string& folder : library.folders) {
            const fs::path top = root / folder;
            // The rules may name a folder that the tree lacks; the iterator below would throw on
            // it.
            if (!fs::is_directory(top)) continue;
            for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
                if (it->is_directory() && it->path().filename() == "tests") {
                    // Keeps the iterator out of this folder, so everything beneath a folder named
                    // tests is skipped, at any depth.
                    it.disable_recursion_pending();
                    continue;
                }
                if (it->is_regular_file() && IsSource(it->path()))
                    files.push_back(fs::relative(it->path(), root).generic_string());
            }
        }
    // Directories are listed in an unspecified order; sorting makes the findings come out in the
    // same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cerr << "usage: " << argv[0] << " [ROOT]\n";
        return 2;
    }
    const fs::path root = argc == 2 ? fs::path(argv[1]) : fs::current_path();
    std::string text, error;
    if (!ReadFile(root / "layers.txt", text)) {
        std::cerr << "layercheck: cannot read " << (root / "layers.txt").string() << "\n";
        return 2;
    }
    const std::optional<Rules> rules = ParseRules(text, error);
    if (!rules) {
        std::cerr << "layercheck: layers.txt " << error << "\n";
        return 2;
    }
    const std::vector<std::string> files = SourceFiles(root, *rules);
    // contents[i] is the text of files[i], kept from the first pass so that the second one judges
    // the same text without reading again.
    std::vector<std::string> contents(files.size());
    std::map<int, TypeIndex> types;
    // The index has to cover every file before the first check, because a header early in the list
    // may declare a type that a later file defines.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!ReadFile(root / files[i], contents[i])) {
            std::cerr << "layercheck: cannot read " << files[i] << "\n";
            return 2;
        }
        IndexTypes(*rules, files[i], contents[i], types);
    }
    std::vector<Finding> findings;
    Allowances used;
    for (std::size_t i = 0; i < files.size(); ++i)
        for (Finding& f : CheckFile(*rules, types, files[i], contents[i], used)) findings.push_back(std::move(f));
    // Has to follow the loop above: `used` is complete only when every file has been checked. An
    // allowance left over counts as a finding, so it also makes the exit code 1.
    for (Finding& f : UnusedAllowances(*rules, used)) findings.push_back(std::move(f));
    for (const Finding& f : findings)
        std::cout << f.file << (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) << ": " << f.message << "\n";
    const std::size_t count = findings.size();
    std::cout << "layercheck: " << files.size() << " files, " << count << (count == 1 ? " finding" : " findings")
              << " against layers.txt\n";
    return count == 0 ? 0 : 1;
}
