// Vyn::SdkUserTable: the login history, one XML file "<prefix>_USER_TABLE.xml" in the persistent
// folder holding one entry per channel account that logged in on this device (its channel and
// user id, the time and token of its last login and the profile texts the channel gave). The token
// is kept encrypted under an app-private key of the protected store; the profile is kept without
// credentials. Every operation loads the file anew and every change rewrites it through a
// temporary file. No operation fails the login that calls it: damaged files and entries are set
// aside or skipped with a line. Per running host; main thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"

namespace Vyn {

class SdkUserTable {
public:
    // The largest file read; a larger one is kept aside as damaged.
    static constexpr std::size_t kDefaultMaxFileBytes = 4u << 20;
    // The protected store's entry holding the key of the tokens.
    static constexpr const char* kTokenKeyName = "VYN_USER_TABLE_TOKEN_KEY";
    // The mark in front of a protected token; other values are the older unprotected form.
    static constexpr const char* kProtectedPrefix = "v1:";

    // The running host's table, made on first use: a missing file is created holding an empty
    // "root" ("Create SdkUserTable"). Null without a host.
    static SdkUserTable* Ins();
    // Removes the temporaries that interrupted rewrites left beside `path`.
    explicit SdkUserTable(std::string path, std::size_t maxFileBytes = kDefaultMaxFileBytes);

    // Records a login: the entry of the same channel and user id is rewritten in place, else a new
    // one is appended.
    void UpdateInfo(const SDKAuthChannelUserInfo* authUserInfo);
    // The entry with the greatest login time; none when there is none.
    std::optional<SDKAuthChannelUserInfo> GetLastInfo();
    // Removes the entry of the same channel and user id.
    void DeleteInfo(const SDKAuthChannelUserInfo* authUserInfo);
    // Every readable entry, newest first; none without a file.
    std::optional<std::vector<SDKAuthChannelUserInfo>> GetInfo();

    const std::string& Path() const { return path_; }
    // Changes the cap of the file read (a setting of the deployment).
    void SetMaxFileBytes(std::size_t maxFileBytes) { maxFileBytes_ = maxFileBytes; }

private:
    std::string path_;
    std::size_t maxFileBytes_;
};

}  // namespace Vyn
