/*
 * Writes the path of each loaded asset to a file held in one record per host. Start opens the file
 * and then subscribes LogAsset to the asset manager's load event; Finish, or the end of the
 * record, closes the file and drops that subscription. A null stream means not recording, and both
 * Start and LogAsset test for it.
 */
#include "core/Runtime/Debug/Log/AssetLogger.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/AssetManager.h"

namespace {
// The key of the load subscription.
const int kOwner = 0;

// One host's record; its file closes when the host quits.
struct AssetRecord {
    explicit AssetRecord(Host::EngineContext&) {}
    ~AssetRecord() { Close(); }
    AssetRecord(const AssetRecord&) = delete;
    AssetRecord& operator=(const AssetRecord&) = delete;

    void Close() {
        if (m_FileStream) std::fclose(m_FileStream);
        m_FileStream = nullptr;
        // Runs even with no file open, so Close may be called again, as when the destructor
        // follows Finish.
        Qor::ResourceManagement::AssetManager::GenericOnLoaded().RemoveAll(&kOwner);
    }

    std::FILE* m_FileStream = nullptr;
};
Host::EngineLocal<AssetRecord> g_record;
}  // namespace

void AssetLogger::Start() {
    AssetRecord* record = g_record.Get();
    if (!record) return;
    try {
        const std::string directory = Host::Folders::Persistent() + "/log/asset";
        std::filesystem::create_directories(directory);
        // Tested before the fopen below, whose "wb" would empty the file being recorded; the throw
        // becomes an error line and the running record goes on.
        if (record->m_FileStream) throw std::logic_error("AssetLogger already start");
        const std::string path = directory + "/" + Qor::LogFileWriter::FileNameFor(Host::DateTime::Today());
        record->m_FileStream = std::fopen(path.c_str(), "wb");
        if (!record->m_FileStream) throw std::system_error(errno, std::generic_category(), "Cannot open " + path);
        auto& loaded = Qor::ResourceManagement::AssetManager::GenericOnLoaded();
        loaded.RemoveAll(&kOwner);
        loaded.Add(&kOwner, &LogAsset);
    } catch (const std::exception& e) {
        Host::Log::Error(e.what());
    }
}

void AssetLogger::LogAsset(const std::string& assetPath) {
    const AssetRecord* record = g_record.Peek();
    if (!record || !record->m_FileStream) return;
    std::fwrite(assetPath.data(), 1, assetPath.size(), record->m_FileStream);
    std::fputc('\n', record->m_FileStream);
    // Flushed per path, so the file still names the last loaded asset if the process dies.
    std::fflush(record->m_FileStream);
}

void AssetLogger::Finish() {
    if (AssetRecord* record = g_record.Peek()) record->Close();
}
