/*
 * Builds the text of a save file by joining pieces, one for each member of "entries", and
 * serialises again only those marked as changed. The first Text makes all the pieces; from then on
 * Changed marks keys, and the next Text remakes a marked piece or drops it when its entry is gone.
 * The root's other members are dumped afresh each time.
 */
#include "host/storage/SaveFileText.h"

#include <cstddef>

namespace Host {

namespace {

// Sets `piece` to "\"key\":value" as it stands inside the dump of an object, keeping the key's
// part of a piece made before.
template <typename Piece>
void Make(Piece& piece, const std::string& key, const SaveJson& value) {
    // Zero can only mean a new piece, since even an empty key takes three bytes. For key "hp" and
    // value 7 keyBytes is 5 and the text is "hp":7; a later value replaces what follows byte 5.
    if (piece.keyBytes == 0) {
        piece.text = SaveFileText::Dump(SaveJson(key));
        piece.text += ':';
        piece.keyBytes = piece.text.size();
    }
    piece.text.resize(piece.keyBytes);
    piece.text += SaveFileText::Dump(value);
}

}  // namespace

std::string SaveFileText::Dump(const SaveJson& value) {
    return value.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
}

void SaveFileText::Changed(std::string_view key) {
    // Before the first Text there is nothing to mark: it makes every piece from the root anyway.
    if (!kept_) return;
    auto it = pieces_.lower_bound(key);
    // A key without a piece gets an empty one. If the entry is erased again before the next Text,
    // that piece is simply dropped there.
    if (it == pieces_.end() || it->first != key) it = pieces_.emplace_hint(it, std::string(key), Piece{});
    it->second.changed = true;
}

std::string SaveFileText::Text(const SaveJson& root) {
    const auto entries = root.is_object() ? root.find("entries") : root.end();
    if (entries == root.end() || !entries->is_object()) return Dump(root);
    std::size_t size = 0;
    if (!kept_) {
        pieces_.clear();
        for (auto it = entries->begin(); it != entries->end(); ++it) {
            Piece& piece = pieces_.emplace_hint(pieces_.end(), it.key(), Piece{})->second;
            Make(piece, it.key(), it.value());
            size += piece.text.size() + 1;
        }
        // Set only after the loop, so a failure part way makes the next call start over from an
        // empty map.
        kept_ = true;
    } else {
        // A failure part way leaves the rest marked: a piece made again is the same piece.
        for (auto it = pieces_.begin(); it != pieces_.end();) {
            Piece& piece = it->second;
            if (piece.changed) {
                const auto entry = entries->find(it->first);
                if (entry == entries->end()) {
                    it = pieces_.erase(it);
                    continue;
                }
                Make(piece, it->first, *entry);
                piece.changed = false;
            }
            // The extra byte is for the comma between pieces.
            size += piece.text.size() + 1;
            ++it;
        }
    }

    std::string text;
    text.reserve(size + 64);  // and the root's other members
    text += '{';
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it != root.begin()) text += ',';
        text += Dump(SaveJson(it.key()));
        text += ':';
        if (it != entries) {
            text += Dump(it.value());
            continue;
        }
        text += '{';
        for (auto piece = pieces_.begin(); piece != pieces_.end(); ++piece) {
            if (piece != pieces_.begin()) text += ',';
            text += piece->second.text;
        }
        text += '}';
    }
    text += '}';
    return text;
}

}  // namespace Host
