// Vyn::HotUpdateLoader: the client's self-update loader. This host has no loadable self-update
// module, so both steps only look at the switch "enable_hotupdate" and, when it is on, log that
// there is nothing to load or fetch; with the switch off they do nothing. Main thread.
#pragma once

namespace Vyn {

class HotUpdateLoader {
public:
    static HotUpdateLoader& Instance();
    // Loads a previously downloaded self-update (none here).
    void LoadLocalDll();
    // Asks for and downloads a newer self-update (none here).
    void SlientDownloadDll();
};

}  // namespace Vyn
