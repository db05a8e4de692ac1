/*
 * Reads, updates and writes a line-based record of the digest each name holds and the digests
 * names have given up. Load builds both tables from the text, Install moves a name's old digest
 * into the replaced ones, and Save writes both tables back. Install changes memory only, so a
 * change outlives the process only after Save succeeds. Replaced digests are held twice, in a set
 * for look-up and in a vector for their age, and the two must change together.
 */
#include "host/storage/CodeHistory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/base/Digest.h"
#include "host/storage/AtomicFile.h"

namespace Host {

namespace {

// Upper-case digits are refused because digests are compared as text: the same hash in capitals
// would match nothing in the sets.
bool IsDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsName(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
    });
}

}  // namespace

std::string CodeHistory::DigestOf(ByteView code) {
    return Digest::Sha256Hex(code);
}

std::optional<CodeHistory> CodeHistory::Load(const std::string& path, std::string* error) {
    CodeHistory history;
    std::error_code ec;
    // A failed look-up is told apart from a missing file: taking it for an empty history would
    // forget the replaced digests.
    if (!std::filesystem::exists(path, ec)) {
        if (!ec) return history;
        if (error) *error = "cannot look for " + path + ": " + ec.message();
        return std::nullopt;
    }
    std::string readError;
    const std::optional<std::string> text = ReadWholeFile(path, kMaxFileBytes, &readError);
    if (!text) {
        if (error) *error = "cannot read " + path + (readError.empty() ? std::string() : ": " + readError);
        return std::nullopt;
    }
    std::string_view rest = *text;
    int lineNumber = 0;
    while (!rest.empty()) {
        ++lineNumber;
        // On a last line without a newline `end` is npos: the substr takes all that is left and
        // `rest` becomes empty, which ends the loop.
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        const auto fail = [&] {
            if (error) *error = path + " line " + std::to_string(lineNumber) + " is not a history record";
            return std::nullopt;
        };
        if (line.starts_with("replaced ")) {
            const std::string_view digest = line.substr(9);
            if (!IsDigest(digest)) return fail();
            // The set decides whether a digest is new, so a repeated line keeps its first place in
            // the age order.
            if (history.replaced_.emplace(digest).second) history.replacedOrder_.emplace_back(digest);
        } else if (line.starts_with("installed ")) {
            const std::string_view fields = line.substr(10);
            const std::size_t space = fields.find(' ');
            if (space == std::string_view::npos) return fail();
            const std::string_view name = fields.substr(0, space);
            const std::string_view digest = fields.substr(space + 1);
            if (!IsName(name) || !IsDigest(digest)) return fail();
            history.installed_[std::string(name)] = std::string(digest);
        } else {
            return fail();
        }
    }
    return history;
}

bool CodeHistory::IsReplaced(std::string_view digest) const {
    return replaced_.contains(digest);
}

std::optional<std::string> CodeHistory::Installed(std::string_view name) const {
    const auto it = installed_.find(name);
    if (it == installed_.end()) return std::nullopt;
    return it->second;
}

void CodeHistory::Install(std::string_view name, std::string_view digest) {
    const auto it = installed_.find(name);
    if (it != installed_.end()) {
        if (it->second == digest) return;
        // Runs before the assignment below, while the entry still holds the old digest. Installing
        // D1 and then D2 under one name leaves D2 installed and D1 replaced.
        if (replaced_.emplace(it->second).second) replacedOrder_.push_back(it->second);
        it->second = std::string(digest);
    } else {
        installed_.emplace(std::string(name), std::string(digest));
    }
    // The front is the oldest. It leaves the set first, since the vector's element is the key for
    // that erase.
    while (replacedOrder_.size() > kMaxReplaced) {
        replaced_.erase(replacedOrder_.front());
        replacedOrder_.erase(replacedOrder_.begin());
    }
}

bool CodeHistory::Save(const std::string& path, std::string* error) const {
    std::string text;
    for (const auto& [name, digest] : installed_) text += "installed " + name + " " + digest + "\n";
    // Written oldest first, so Load rebuilds the same age order and the limit goes on dropping the
    // right end.
    for (const std::string& digest : replacedOrder_) text += "replaced " + digest + "\n";
    return WriteFileAtomically(path, text, error, 0600);
}

}  // namespace Host
