/*
 * Keeps one program-wide list of sections, unique by key: adding a key already present returns the
 * earlier section and drops the new one.
 */
#include "host/reflect/SceneSection.h"

#include <deque>

namespace Host {

namespace {
std::deque<SceneSection>& Sections() {
    // Built on first use, so it is ready even for registrations made during static initialization.
    static std::deque<SceneSection> sections;  // stable addresses
    return sections;
}
}  // namespace

const SceneSection& SceneSection::Add(SceneSection section) {
    if (const SceneSection* known = Find(section.key)) return *known;
    return Sections().emplace_back(std::move(section));
}

const SceneSection* SceneSection::Find(std::string_view key) {
    for (const SceneSection& s : Sections())
        if (s.key == key) return &s;
    return nullptr;
}

}  // namespace Host
