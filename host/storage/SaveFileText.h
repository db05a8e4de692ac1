// Host::SaveFileText: the text of a keyed save file kept entry by entry, so that writing the file
// again serialises only the entries changed since the last write and joins the kept text of the
// others. The text is, byte for byte, the compact dump of the whole root (keys in their order,
// malformed UTF-8 as U+FFFD). It belongs to one root: every entry set or erased in that root's
// "entries" is reported through Changed before the next Text. Not thread-safe.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "host/storage/SaveTypes.h"

namespace Host {

class SaveFileText {
public:
    // The entry `key` of the root's "entries" was set or erased.
    void Changed(std::string_view key);

    // The whole text of `root`: the same bytes as Dump(root).
    std::string Text(const SaveJson& root);

    // The compact dump of a value, as a save file holds it.
    static std::string Dump(const SaveJson& value);

private:
    struct Piece {
        std::string text;          // "\"key\":{...}"
        std::size_t keyBytes = 0;  // of its "\"key\":"
        bool changed = false;      // out of date: made again (or dropped) by the next Text
    };
    std::map<std::string, Piece, std::less<>> pieces_;  // by entry key, in the root's order
    bool kept_ = false;                                 // whether pieces_ holds every entry
};

}  // namespace Host
