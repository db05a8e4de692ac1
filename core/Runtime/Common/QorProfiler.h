// Qor::QorProfiler: the frame profiler's records. Recording runs only in editor builds, so its
// operations do nothing in the app; a sample formats its time and allocation size. Main thread.
#pragma once

#include <string>

#include "host/base/EnumNames.h"

namespace Qor {

class QorProfiler {
public:
    enum class ERecordingStatus { None = 0, Recording = 1, Tailing = 2 };

    struct ProfileSample {
        std::string m_pName;
        double m_pGcAlloc = 0;  // bytes allocated
        double m_pCalls = 0;
        double m_pTimes = 0;  // milliseconds

        // "12.34ms".
        std::string GetFormatedTimes() const;
        // Bytes in the largest unit they exceed: "1.50KB", "1024.00B".
        std::string GetFormatedGcSize() const;
    };

    static void DoInit(const std::string& /*i_LogToFilePath*/) {}
    static void DoStartRecord(const std::string& /*i_SampleRegex*/) {}
    static void DoEndRecord() {}
};
HOST_ENUM_NAMES(QorProfiler::ERecordingStatus, None, Recording, Tailing);

}  // namespace Qor
