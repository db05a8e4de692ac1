#include "services/Runtime/Core/DataBase/RealmManager.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "host/loop/EngineLocal.h"
#include "host/routine/PoolTask.h"
#include "host/storage/Folders.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

struct Realms {
    explicit Realms(Host::EngineContext& /*engine*/)
        : databaseDirectory(RealmManager::GetWritableOsLocation() + "/vyn/database") {
        std::error_code error;
        std::filesystem::create_directories(databaseDirectory, error);
        if (error) Log("RealmManager can't create " + databaseDirectory + ": " + error.message());
    }
    std::string databaseDirectory;
    std::optional<std::string> userId;
    // In the order they opened.
    std::vector<std::pair<std::string, std::shared_ptr<Realm>>> open;
};
Host::EngineLocal<Realms> g_realms;

// Guards the table and every open, close and delete; re-entrant, since the delete closes under it.
std::recursive_mutex& Lock() {
    // Process-wide: the database files it guards are the same for every host of the process.
    static std::recursive_mutex lock;
    return lock;
}

// The bytes no file-name component of ours holds: separators, control characters and the escape.
bool IsReserved(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '%';
}

// One file-name component for any id; ordinary ids stay as they are, and distinct ids stay distinct
// (an encoded one always holds "%", which an ordinary one never does).
std::string FileNameOf(const std::string& userId) {
    bool ordinary = userId.find("..") == std::string::npos;
    for (const unsigned char c : userId) ordinary = ordinary && !IsReserved(c);
    if (ordinary) return userId;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : userId) {
        if (IsReserved(c) || c == '.') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

Realms& State() {
    Realms* realms = g_realms.Get();
    if (!realms) throw RealmError("no host runs");
    return *realms;
}

std::shared_ptr<Realm> Current() {
    std::shared_ptr<Realm> realm = RealmManager::GetRealmInstance();
    if (!realm) throw RealmError("the chat database is not open");
    return realm;
}

}  // namespace

std::string RealmManager::GetWritableOsLocation() {
    using Platform::Android::JavaClass;
    using Platform::Android::JavaObject;
    // This system's files live under its persistent folder, the Android fallback among them.
    const std::string fallback = (std::filesystem::path(Host::Folders::Persistent()) / "data" / "data" /
                                  Utils::CommonUtil::GetBundleId() / "files")
                                     .string();
    try {
        const JavaClass contextWrapper("android.content.ContextWrapper");
        const JavaObject activity =
            JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
        const JavaObject folder = activity.Call<JavaObject>("getFilesDir");
        if (folder.IsNull()) {
            Log("Using fallback path");
            return fallback;
        }
        return folder.Call<std::string>("getAbsolutePath");
    } catch (const std::exception& e) {
        Log(e.what());
        return fallback;
    }
}

std::string RealmManager::DatabaseDirectory() {
    const Realms* realms = g_realms.Get();
    return realms ? realms->databaseDirectory : std::string();
}

std::string RealmManager::DatabasePath(const std::string& userId) {
    return (std::filesystem::path(DatabaseDirectory()) / (FileNameOf(userId) + ".realm")).string();
}

void RealmManager::SetUserId(const std::string& userId) {
    Realms* realms = g_realms.Get();
    if (!realms) return;
    {
        std::lock_guard lock(Lock());
        realms->userId = userId;
    }
    GetRealmInstance();
}

std::shared_ptr<Realm> RealmManager::GetRealmInstance() {
    std::unique_lock lock(Lock());
    try {
        Realms& realms = State();
        if (!realms.userId) throw RealmError("no user id is set");
        for (const auto& [user, realm] : realms.open)
            if (user == *realms.userId) return realm;
        auto realm = std::make_shared<Realm>(DatabasePath(*realms.userId));
        realms.open.emplace_back(*realms.userId, realm);
        return realm;
    } catch (const std::exception& e) {
        lock.unlock();
        Log(std::string("RealmManager.GetRealmInstance() exception: ") + e.what());
        return nullptr;
    }
}

void RealmManager::CloseAllRealms() {
    std::lock_guard lock(Lock());
    Realms* realms = g_realms.Get();
    if (!realms) return;
    try {
        for (auto& entry : realms->open) entry.second->Close();
    } catch (const std::exception& e) {
        Log(std::string("close all realms exception: ") + e.what());
    }
    realms->open.clear();
}

void RealmManager::DeleteRealmInstance() {
    std::lock_guard lock(Lock());
    CloseAllRealms();
    Realms& realms = State();
    if (!realms.userId) return;
    const std::string path = DatabasePath(*realms.userId);
    std::vector<std::string> files = Realm::CompanionFiles(path);
    files.insert(files.begin(), path);
    for (const std::string& file : files) std::filesystem::remove(file);
}

void RealmManager::Add(const Chat::ChatMessageDataBaseModel& row) {
    Current()->Add(row);
}

Host::Task<void> RealmManager::AddAsync(Chat::ChatMessageDataBaseModel row) {
    return Current()->AddAsync(std::move(row));
}

void RealmManager::Delete(const std::string& primaryKey) {
    Current()->Delete(primaryKey);
}

void RealmManager::Update(const std::string& primaryKey,
                          const std::function<void(Chat::ChatMessageDataBaseModel&)>& updateAction) {
    Current()->Update(primaryKey, updateAction);
}

std::vector<Chat::ChatMessageDataBaseModel> RealmManager::GetAll(const RealmQuery& query) {
    return Current()->Query(query);
}

Host::Task<std::size_t> RealmManager::RemoveAsync(RealmQuery query) {
    std::shared_ptr<Realm> realm = Current();
    return Host::RunOnPool([realm, query = std::move(query)] { return realm->Remove(query); });
}

std::string RealmManager::UserId() {
    const Realms* realms = g_realms.Peek();
    return realms && realms->userId ? *realms->userId : std::string();
}

std::vector<std::string> RealmManager::OpenRealms() {
    std::lock_guard lock(Lock());
    std::vector<std::string> users;
    if (const Realms* realms = g_realms.Peek())
        for (const auto& entry : realms->open) users.push_back(entry.first);
    return users;
}

}  // namespace Vyn
