/*
 * Keeps a table of graphics chips, filled by the first lookup and never changed afterwards. The
 * lists give each name a level and a penalty, and a lookup hands out a pointer into the table, so
 * callers own nothing. Since the initialisation of a local static runs once even when several
 * threads arrive together, lookups need no lock.
 */
#include "services/Runtime/Foundation/GraphicsDeviceTable.h"

#include <initializer_list>
#include <unordered_map>

namespace Vyn {

// The match is on the whole name and its case, with no fallback to a shorter one: "Mali-G72" gives
// level 2 and "Mali-G72 MP3" level 1, while "Mali-G72 MP4" gives null.
const GraphicsDeviceEntry* GraphicsDeviceTable::Find(std::string_view name) {
    // Process-wide: a constant table, built once.
    static const std::unordered_map<std::string_view, GraphicsDeviceEntry> table = [] {
        std::unordered_map<std::string_view, GraphicsDeviceEntry> t;
        // The keys and names are views of string literals, which outlive the table; a name built
        // at run time would dangle here. emplace keeps the first entry, so a chip listed twice
        // takes the values of the earlier list.
        const auto add = [&t](int level, int penalty, std::initializer_list<std::string_view> names) {
            for (std::string_view chip : names) t.emplace(chip, GraphicsDeviceEntry{chip, level, penalty});
        };
        // High.
        add(2, 0, {"Mali-G76 MP14",   "Mali-G76 MP12",   "Mali-G76 MP10",   "Mali-G76 MP5",     "Mali-G76 MC4",
                   "Mali-G72 MP18",   "Mali-G72 MP12",   "Mali-G72",        "Mali-G71 MP20",    "Mali-G68 MC5",
                   "Mali-G68 MC4",    "Mali-G68 MC2",    "Mali-G68",        "Mali-G57 MC6",     "Mali-G57 MC5",
                   "Mali-G57 MC4",    "Mali-G57 MC3",    "Mali-G57 MC2",    "Mali-G57",         "Mali-G52 MP6",
                   "Mali-G52 MP4",    "Adreno (TM) 644", "Adreno (TM) 642", "Adreno (TM) 642L", "Adreno (TM) 630",
                   "Adreno (TM) 620", "Adreno (TM) 619", "Adreno (TM) 618", "Adreno (TM) 530"});
        // Medium: one level off in the foundation, but for a few it leaves out.
        add(1, 1, {"Adreno (TM) 418",      "Adreno (TM) 420", "Adreno (TM) 430", "Adreno (TM) 508", "Adreno (TM) 509",
                   "Adreno (TM) 510",      "Adreno (TM) 512", "Adreno (TM) 610", "Adreno (TM) 612", "Adreno (TM) 615",
                   "PowerVR Rogue GM9446", "Mali-G51",        "Mali-G52 MC2",    "Mali-G52 MP1",    "Mali-G71 MP8",
                   "Mali-G72 MP3",         "Mali-T760 MP8",   "Mali-T830 MP3",   "Mali-T860 MP4",   "Mali-T880 MP12"});
        // Same level as the list above but nothing taken off: "Mali-G52" is (1, 0), "Mali-G52 MC2"
        // is (1, 1).
        add(1, 0, {"Adreno (TM) 619L", "Adreno (TM) 616", "Mali-G52", "Mali-G52 MP2", "Mali-G51 MP4", "Mali-G71"});
        // Low: two levels off in the foundation, but for two it leaves out.
        add(0, 2, {"Adreno (TM) 306",     "Adreno (TM) 308", "Adreno (TM) 405",     "Adreno (TM) 504",
                   "Adreno (TM) 505",     "Adreno (TM) 506", "Mali-450 MP4",        "Mali-G71 MP1",
                   "Mali-G71 MP2",        "Mali-T604 MP4",   "Mali-T628 MP4",       "Mali-T628 MP6",
                   "Mali-T720 MP1",       "Mali-T720 MP2",   "Mali-T760 MP2",       "Mali-T760 MP4",
                   "Mali-T760 MP6",       "Mali-T830 MP1",   "Mali-T830 MP2",       "Mali-T860 MP2",
                   "Mali-T880 MP2",       "Mali-T880 MP4",   "PowerVR Rogue G6200", "PowerVR Rogue GE8100",
                   "PowerVR Rogue GE8320"});
        add(0, 0, {"PowerVR Rogue GE8322", "PowerVR Rogue GE8300"});
        return t;
    }();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace Vyn
