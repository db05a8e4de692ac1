/*
 * Keeps one record per engine: the current chat user id and the list of ids counted as open. The
 * writers fetch it with Get and the readers with Peek; on a null result a writer does nothing and
 * a reader answers empty.
 */
#include "services/Runtime/Chat/RealmManager.h"

#include <algorithm>

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
struct Realms {
    explicit Realms(Host::EngineContext& /*engine*/) {}
    std::string userId;
    std::vector<std::string> open;
};
Host::EngineLocal<Realms> g_realms;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

void RealmManager::SetUserId(const std::string& userId) {
    Realms* realms = g_realms.Get();
    if (!realms) return;
    realms->userId = userId;
    // The search keeps ids unique and in first-open order: setting a, b, a leaves the list a, b
    // with a as the user id.
    if (std::find(realms->open.begin(), realms->open.end(), userId) == realms->open.end())
        realms->open.push_back(userId);
    Log("RealmManager SetUserId, open the chat database of userId=" + userId);
}

void RealmManager::CloseAllRealms() {
    Realms* realms = g_realms.Get();
    if (!realms) return;
    realms->open.clear();
    Log("RealmManager CloseAllRealms");
}

std::string RealmManager::UserId() {
    const Realms* realms = g_realms.Peek();
    return realms ? realms->userId : std::string();
}

std::vector<std::string> RealmManager::OpenRealms() {
    const Realms* realms = g_realms.Peek();
    return realms ? realms->open : std::vector<std::string>();
}

}  // namespace Vyn
