// Host::Folders: the app's persistent, temporary-cache and packaged read-only folders, set by the
// host at start-up. Any thread may read them.
#pragma once

#include <string>

namespace Host {

class Folders {
public:
    // Where the app keeps files that must survive (saves, caches that matter, logs).
    static std::string Persistent();
    // Where the app keeps files it can lose.
    static std::string TemporaryCache();
    // The packaged read-only data (the repository's content/ in a build).
    static std::string Packaged();
    // The same into `out`, reusing its room (for code that asks every frame).
    static void Packaged(std::string& out);

    static void SetPersistent(std::string path);
    static void SetTemporaryCache(std::string path);
    static void SetPackaged(std::string path);

    // The defaults: $XDG_DATA_HOME/brask (or ~/.local/share/brask), $XDG_CACHE_HOME/brask (or
    // ~/.cache/brask), and $BRASK_CONTENT_DIR or the build's content folder.
    static std::string DefaultPersistent();
    static std::string DefaultTemporaryCache();
    static std::string DefaultPackaged();

    // Makes `path` and its parents where missing and checks that files can be made in it, by making
    // and removing one. Empty when the folder is usable; otherwise the system's reason.
    static std::string Prepare(const std::string& path);
};

}  // namespace Host
