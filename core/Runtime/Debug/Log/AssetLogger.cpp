#include "core/Runtime/Debug/Log/AssetLogger.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/loop/Application.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/AssetManager.h"

std::FILE* AssetLogger::m_FileStream = nullptr;

namespace {
// The key both subscriptions are made under.
const int kOwner = 0;
}  // namespace

void AssetLogger::Start() {
    try {
        const std::string directory = Host::Folders::Persistent() + "/log/asset";
        std::filesystem::create_directories(directory);
        if (m_FileStream) throw std::logic_error("AssetLogger already start");
        const std::string path = directory + "/" + Qor::LogFileWriter::FileNameFor(Host::DateTime::Today());
        m_FileStream = std::fopen(path.c_str(), "wb");
        if (!m_FileStream) throw std::system_error(errno, std::generic_category(), "Cannot open " + path);
        auto& loaded = Qor::ResourceManagement::AssetManager::GenericOnLoaded();
        loaded.RemoveAll(&kOwner);
        loaded.Add(&kOwner, &LogAsset);
        Host::Application::Quitting().RemoveAll(&kOwner);
        Host::Application::Quitting().Add(&kOwner, &Finish);
    } catch (const std::exception& e) {
        Host::Log::Error(e.what());
    }
}

void AssetLogger::LogAsset(const std::string& assetPath) {
    if (!m_FileStream) return;
    std::fwrite(assetPath.data(), 1, assetPath.size(), m_FileStream);
    std::fputc('\n', m_FileStream);
    std::fflush(m_FileStream);
}

void AssetLogger::Finish() {
    if (m_FileStream) std::fclose(m_FileStream);
    m_FileStream = nullptr;
    Qor::ResourceManagement::AssetManager::GenericOnLoaded().RemoveAll(&kOwner);
    Host::Application::Quitting().RemoveAll(&kOwner);
}
