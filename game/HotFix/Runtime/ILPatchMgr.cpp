#include "game/HotFix/Runtime/ILPatchMgr.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "game/HotFix/Runtime/ILFixSettings.h"
#include "game/HotFix/Runtime/PatchInterpreter.h"
#include "game/HotFix/Runtime/PatchSignature.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/CodeHistory.h"
#include "host/storage/Folders.h"

namespace {

constexpr const char* kSuffix = ".patch.bytes";

struct State {
    explicit State(Host::EngineContext&) {}
    ILPatchMgr::PatchStreamReader streamReader;
    ILPatchMgr::PatchChecker patchChecker;
    bool doCheckNew = false;
};
Host::EngineLocal<State> gState;

State& CurrentState() {
    State* state = gState.Get();
    if (!state) throw std::logic_error("the patch loader needs a running host");
    return *state;
}

// At most one byte past the largest patch, so that an oversized one is seen without reading it all.
std::string ReadBounded(Qor::Stream& stream) {
    std::string bytes;
    std::array<std::byte, 16384> buffer;
    while (bytes.size() <= Brask::HotFix::PatchSignature::kMaxFileSize) {
        const std::size_t n = stream.Read(buffer);
        if (n == 0) break;
        bytes.append(reinterpret_cast<const char*>(buffer.data()), n);
    }
    return bytes;
}

std::optional<std::string> ReadFileBounded(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(Brask::HotFix::PatchSignature::kMaxFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Why the raw patch `file` of module `name` may not be loaded again, "" when it may: a patch that a
// later one replaced is refused, whatever signature it carries. A patch that may be loaded is
// recorded first, so a crash cannot lose the one it replaces.
std::string RecordRaw(const std::string& name, const std::string& file) {
    const std::string path = ILPatchMgr::HistoryPath();
    std::string error;
    std::optional<Host::CodeHistory> history = Host::CodeHistory::Load(path, &error);
    if (!history) return "the patch history cannot be read: " + error;
    const std::string digest = Host::CodeHistory::DigestOf(file);
    if (history->Installed(name) == digest) return {};
    if (history->IsReplaced(digest)) return "it is a patch that a later one replaced";
    history->Install(name, digest);
    if (!history->Save(path, &error)) return "the patch history cannot be written: " + error;
    return {};
}

// Verifies `file` and hands its patch text to the interpreter; false when it does not verify or,
// for a raw patch, when a later one replaced it.
bool Feed(const std::string& name, const std::string& file, const char* logLine, bool raw) {
    std::string reason;
    const std::optional<std::string_view> body =
        Brask::HotFix::PatchSignature::Verify(file, name, ILFixSettings::PatchPublicKey(), &reason);
    if (body && raw) reason = RecordRaw(name, file);
    if (!body || !reason.empty()) {
        Host::Log::Warning("[ILPatchMgr] patch " + name + " is not loaded: " + reason);
        return false;
    }
    Brask::HotFix::PatchInterpreter* interpreter = Brask::HotFix::PatchInterpreter::Current();
    if (!interpreter) throw std::logic_error("the patch interpreter needs a running host");
    Host::Log::Info(std::string(logLine) + name + " hotfix ...");
    interpreter->LoadPatch(name, *body, CurrentState().doCheckNew);
    return true;
}

}  // namespace

void ILPatchMgr::Init(PatchStreamReader reader, PatchChecker checker, ErrorCallback errorCallback, bool checkNew) {
    State& state = CurrentState();
    state.streamReader = std::move(reader);
    state.patchChecker = std::move(checker);
    state.doCheckNew = checkNew;
    try {
        // A copy: a module list rebuilt meanwhile must not move under the walk.
        const std::vector<std::string> assemblies = ILFixSettings::Assemblies();
        for (const std::string& name : assemblies) LoadPatch(name);
    } catch (...) {
        const Host::CaughtException error = Host::CaughtException::Of(std::current_exception(), Host::WithStackTrace{});
        if (errorCallback)
            errorCallback(error);
        else
            DefaultErrorCallback(error);
        if (Brask::HotFix::PatchInterpreter* interpreter = Brask::HotFix::PatchInterpreter::Current())
            interpreter->UnloadAll();
    }
}

bool ILPatchMgr::LoadPatch(const std::string& name) {
    if (name.empty()) return false;
    if (loadRawPatch()) {
        const std::string path = ILFixSettings::PatchPath() + "/" + name + kSuffix;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return false;
        const std::optional<std::string> file = ReadFileBounded(path);
        if (!file) return false;
        return Feed(name, *file, "loading raw patch ", true);
    }
    State& state = CurrentState();
    if (state.patchChecker && !state.patchChecker(name)) return false;
    if (!state.streamReader) throw std::logic_error("no reader of packaged patches was given");
    const std::unique_ptr<Qor::Stream> stream =
        state.streamReader(ILFixSettings::OutputFolder() + "/" + name + kSuffix);
    if (!stream) return false;
    const std::string file = ReadBounded(*stream);
    return Feed(name, file, "loading patch ", false);
}

std::string ILPatchMgr::HistoryPath() {
    return Host::Folders::Persistent() + "/Patch.history";
}

bool ILPatchMgr::loadRawPatch() {
    std::error_code ec;
    return std::filesystem::is_directory(ILFixSettings::PatchPath(), ec);
}

void ILPatchMgr::DefaultErrorCallback(const Host::CaughtException& error) {
    Host::Log::Error("IFix patch failed, all patches will be unloaded: " + error.message + "\r\n" + error.stackTrace);
}
