// Vyn::Codes: the result codes every callback of the services client reports. Server error codes
// never reach callers: each becomes CODE_FAIL. Constants; any thread.
#pragma once

#include <cstdint>

namespace Vyn {

struct Codes {
    static constexpr std::int32_t CODE_SUCCEED = 2000;
    // Also the default of a reply and the code of every error the server reports.
    static constexpr std::int32_t CODE_FAIL = 2001;
    static constexpr std::int32_t CODE_TOKEN_REQUEST_FAIL = 2002;
    static constexpr std::int32_t CODE_CANCELED = 2003;
    static constexpr std::int32_t CODE_REJECT = 2004;
    static constexpr std::int32_t CODE_ARGS_INVALID = 2005;
    static constexpr std::int32_t CODE_NOT_FOUND = 2006;
    // An error without a more specific code (a missing Android object, for example).
    static constexpr std::int32_t CODE_ERROR = 2007;
    static constexpr std::int32_t CODE_TIMEOUT = 2008;
    static constexpr std::int32_t CODE_EXCEPTION = 2009;
};

}  // namespace Vyn
