// ILPatchMgr: finds each configured module's patch (raw in the persistent folder, else packaged)
// and feeds it to the patch interpreter. Every patch, raw or packaged, must carry a valid signature
// for the settings' public key (PatchSignature.h); with no key configured nothing is loaded. A raw
// patch that a later one replaced is refused too (its signature does not say when it was made). The
// app's start-up calls Init once, before any patched operation runs. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/Runtime/IO/Stream.h"
#include "host/base/CaughtException.h"

class ILPatchMgr {
public:
    // Opens a packaged patch by path; null when there is none.
    using PatchStreamReader = std::function<std::unique_ptr<Qor::Stream>(const std::string& path)>;
    // Whether the packaged patch of a module may be loaded.
    using PatchChecker = std::function<bool(const std::string& name)>;
    using ErrorCallback = std::function<void(const Host::CaughtException& error)>;

    // Loads the patches of every module of ILFixSettings::Assemblies in order. A patch the
    // interpreter refuses ends it: `errorCallback` (DefaultErrorCallback when empty) gets the
    // error and every patch is unloaded, those loaded before included.
    static void Init(PatchStreamReader reader, PatchChecker checker, ErrorCallback errorCallback, bool checkNew);

    // True when a patch of module `name` was loaded. A missing, refused or unsigned patch answers
    // false; a patch the interpreter refuses throws.
    static bool LoadPatch(const std::string& name);

    // True when the raw patch folder exists: then only raw patches are loaded.
    static bool loadRawPatch();
    // The history of the raw patches loaded (Host::CodeHistory, one name per module), beside the
    // raw patch folder: a raw patch that a later one of its module replaced is not loaded again.
    static std::string HistoryPath();

    static void DefaultErrorCallback(const Host::CaughtException& error);
};
