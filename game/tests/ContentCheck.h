// ContentCheck: reads a content folder the way the game meets it (the twelve tables, the scenes
// of the build list, the templates and data assets they reference) and lists every reference that
// leads nowhere: task and trigger rows against each other and against the scene objects, the ids
// the game's code relies on, views, sounds, timelines, fog names, enemies and waves that can never
// end. One line per broken reference, in a stable order. Test code; any thread.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace Brask::Testing {

// The broken references of the content folder `contentDir` (empty when none).
std::vector<std::string> CheckContent(const std::string& contentDir);

// The sounds the game's code plays by a fixed name: what the game's scene must hold beside the
// tables' own sounds (the views it must register are kGameViews).
std::span<const char* const> SoundNames();

}  // namespace Brask::Testing
