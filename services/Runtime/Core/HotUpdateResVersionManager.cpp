#include "services/Runtime/Core/HotUpdateResVersionManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Text.h"
#include "host/routine/PoolTask.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Core/HotUpdatePackage.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn {

namespace {

void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

std::optional<std::string> Member(const nlohmann::json& object, const char* key) {
    for (const auto& [name, value] : object.items()) {
        if (Host::TextUtil::ToLowerAscii(name) != key) continue;
        if (value.is_null()) return std::nullopt;
        if (!value.is_string()) throw std::runtime_error(std::string("\"") + name + "\" is not a text");
        return value.get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

int HotUpdateResVersionManager::CompareVersions(std::string_view a, std::string_view b) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The run that starts at `text`'s front, taken off it.
    const auto take = [&](std::string_view& text) {
        std::size_t n = 1;
        while (n < text.size() && isDigit(text[n]) == isDigit(text[0])) ++n;
        const std::string_view run = text.substr(0, n);
        text.remove_prefix(n);
        return run;
    };
    while (!a.empty() && !b.empty()) {
        std::string_view x = take(a);
        std::string_view y = take(b);
        if (isDigit(x[0]) && isDigit(y[0])) {
            while (x.size() > 1 && x[0] == '0') x.remove_prefix(1);
            while (y.size() > 1 && y[0] == '0') y.remove_prefix(1);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        }
        if (const int order = x.compare(y); order != 0) return order < 0 ? -1 : 1;
    }
    if (a.empty() == b.empty()) return 0;
    return a.empty() ? -1 : 1;
}

std::string HotUpdateResVersionManager::VersionInfo::GetDownloadUrl() const {
    const auto info = SDKAppInfo::Current();
    const bool mainland = info && info->IsPublishedOnMainland;
    return (mainland ? DownloadUrlCn : DownloadUrlEn).value_or("");
}

std::string HotUpdateResVersionManager::VersionFilePath() {
    return Host::Folders::Persistent() + VersionFileName;
}

std::optional<HotUpdateResVersionManager::VersionInfo> HotUpdateResVersionManager::Read(const std::string& text) {
    if (text.size() > kMaxTextBytes) throw std::runtime_error("the version text is too long");
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw std::runtime_error("the version text is not JSON");
    if (json.is_null()) return std::nullopt;
    if (!json.is_object()) throw std::runtime_error("the version text is not a JSON object");
    return VersionInfo{Member(json, "version"), Member(json, "downloadurlen"), Member(json, "downloadurlcn")};
}

std::string HotUpdateResVersionManager::Write(const std::string& version) {
    nlohmann::ordered_json json;
    json["Version"] = version;
    json["DownloadUrlEn"] = nullptr;
    json["DownloadUrlCn"] = nullptr;
    return json.dump();
}

Host::Task<std::optional<HotUpdateResVersionManager::VersionInfo>>
HotUpdateResVersionManager::GetCurrentResourceVersionAsync() {
    const std::string path = VersionFilePath();
    try {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) co_return std::nullopt;
        auto read = Host::RunOnPool([path] { return HotUpdatePackage::ReadFile(path, kMaxTextBytes); });
        const Host::Bytes bytes = co_await read;
        co_return Read(std::string(bytes.begin(), bytes.end()));
    } catch (...) {
        LogError("HotUpdateLoader Error reading version file: " + Host::CaughtException::Current().message);
    }
    co_return std::nullopt;
}

Host::Task<> HotUpdateResVersionManager::SaveResourceVersionAsync(std::string version) {
    const std::string path = VersionFilePath();
    try {
        auto write = Host::RunOnPool(
            [path, text = Write(version)] { HotUpdatePackage::WriteFileAtomically(path, Host::ByteView(text)); });
        co_await write;
    } catch (...) {
        LogError("Error writing version file: " + Host::CaughtException::Current().message);
    }
}

}  // namespace Vyn
