#include "host/testing/gameserver/GameServerFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/base/Json.h"

namespace Host::Testing {

namespace {
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;
constexpr std::size_t kMaxAddress = 253;
constexpr std::size_t kMaxKey = 16 * 1024;
}  // namespace

bool GameServerFile::Write(const std::string& path, std::string& error) const {
    const nlohmann::json json = {{"address", address}, {"port", port}, {"publicKey", publicKey}};
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        out.flush();
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot move " + temporary + " to " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<GameServerFile> GameServerFile::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the game-server file " + path + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileSize) {
        error = "the game-server file " + path + " is larger than " + std::to_string(kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    const auto json = Host::ParseJson(text.str(), &why);
    if (!json || !json->is_object()) {
        error = "the game-server file " + path + " is not a JSON object" + (why.empty() ? "" : ": " + why);
        return std::nullopt;
    }
    const auto field = [&](const char* name) -> const nlohmann::json* {
        auto it = json->find(name);
        return it == json->end() ? nullptr : &*it;
    };
    GameServerFile file;
    const auto* address = field("address");
    const auto* port = field("port");
    const auto* key = field("publicKey");
    if (!address || !address->is_string() || address->get<std::string>().empty() ||
        address->get<std::string>().size() > kMaxAddress) {
        error = "the game-server file " + path + " has no usable \"address\"";
        return std::nullopt;
    }
    if (!port || !port->is_number_integer() || port->get<long long>() < 1 || port->get<long long>() > 65535) {
        error = "the game-server file " + path + " has no \"port\" from 1 to 65535";
        return std::nullopt;
    }
    if (!key || !key->is_string() || key->get<std::string>().empty() || key->get<std::string>().size() > kMaxKey) {
        error = "the game-server file " + path + " has no usable \"publicKey\"";
        return std::nullopt;
    }
    file.address = address->get<std::string>();
    file.port = static_cast<int>(port->get<long long>());
    file.publicKey = key->get<std::string>();
    return file;
}

}  // namespace Host::Testing
