/*
 * Gives the save store a name for each test enumeration and a pair of functions for Hero, one
 * building its JSON object and one filling a Hero from such an object.
 */
#include "host/storage/tests/SaveGameTypes.h"

#include "host/storage/SaveTypes.h"

namespace SaveTest {

using Host::SaveJson;
using Host::SaveTypes;

void RegisterGameTypes() {
    SaveTypes::RegisterEnum<ItemStatus>("Brask.GameEnum.ItemStatus");
    SaveTypes::RegisterEnum<SkillState>("SkillState");
    SaveTypes::RegisterRecord<Hero>(
        "Hero",
        [](const Hero& h) {
            return SaveJson{{"hp", SaveTypes::Write(h.hp)},
                            {"name", SaveTypes::Write(h.name)},
                            {"position", SaveTypes::Write(h.position)},
                            {"items", SaveTypes::Write(h.items)}};
        },
        [](const SaveJson& j, Hero& h) {
            // Fills the caller's object in place; at() throws on a missing member, so an
            // incomplete record does not pass as a whole one.
            SaveTypes::Read(j.at("hp"), h.hp);
            SaveTypes::Read(j.at("name"), h.name);
            SaveTypes::Read(j.at("position"), h.position);
            SaveTypes::Read(j.at("items"), h.items);
        });
}

}  // namespace SaveTest
