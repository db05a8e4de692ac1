// Host::Testing::GameServerFile: the file through which a running loopback game server tells the
// game where it listens and which public key it holds: {"address", "port", "publicKey"}. Any thread.
#pragma once

#include <optional>
#include <string>

namespace Host::Testing {

struct GameServerFile {
    std::string address;
    int port = 0;
    // The server's RSA public key in the XML key form (no secret: the pair is the run's own).
    std::string publicKey;

    // To a temporary file beside `path`, renamed into place; false with the reason in `error`.
    bool Write(const std::string& path, std::string& error) const;
    // None with the reason in `error` for a file that is missing, too large, not JSON or whose
    // fields are absent, of the wrong type or out of range.
    static std::optional<GameServerFile> Load(const std::string& path, std::string& error);
};

}  // namespace Host::Testing
