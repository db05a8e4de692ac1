// Vyn::AntiAddictionInfo and Vyn::CertifiedStatus: a snapshot of the account's real-name and
// play-time status, as the certification answers it. Plain values.
#pragma once

#include <cstdint>
#include <string>

#include "host/base/EnumNames.h"

namespace Vyn {

enum class CertifiedStatus : int {
    NotCertified = -1,
    Certified = 0,
    Certifying = 1,
    CertifiedFail = 2,
};
HOST_ENUM_NAMES(CertifiedStatus, NotCertified, Certified, Certifying, CertifiedFail);

struct AntiAddictionInfo {
    bool IsChinaPlayer = false;
    CertifiedStatus Status = CertifiedStatus::NotCertified;
    bool IsAdult = false;
    std::int64_t PlayLeftSecond = 0;
    std::int64_t PlayEndAt = 0;
    std::string SessionId{};
    int FailCount = 0;
    bool IsHoliday = false;
    CertifiedStatus StatusLatest = CertifiedStatus::NotCertified;
    bool isPlayAllowTime = false;
};

}  // namespace Vyn
