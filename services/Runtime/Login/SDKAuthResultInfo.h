// Vyn::SDKAuthResultInfo: the last account authorization, as the hub keeps it: the account token
// and id, its expiry, the phone binding and the play-time fields. A plain record; main thread.
#pragma once

#include <cstdint>
#include <string>

namespace Vyn {

struct SDKAuthResultInfo {
    // The account token; never logged.
    std::string jwt;
    std::string account_id_str;
    std::int64_t account_id = 0;
    // Seconds since 1970.
    std::int64_t expire_at = 0;
    bool IsBindPhone = false;
    bool is_cn_player = false;
    int anti_status = 0;
    int anti_fail_count = 0;
    bool anti_is_adult = false;
    std::int64_t anti_play_left_seconds = 0;
    std::int64_t anti_play_end_at = 0;
    std::string anti_session_id;
    bool anti_is_holiday = false;
    int anti_status_latest = 0;
    bool isPlayAllowTime = false;
};

}  // namespace Vyn
