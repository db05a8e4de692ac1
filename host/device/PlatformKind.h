// Host::PlatformKind: which platform the system believes it runs on. The desktop kinds take the
// system's "not on Android" paths; the Android kind makes the Android stand-ins answer. A setting
// per run (Host::RunSetting): set while a host runs it goes with that run; a tool that runs no host
// sets the process's. Any thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/RunSetting.h"

namespace Host {

enum class PlatformKind { LinuxDesktop, Editor, Android, IPhone, WindowsPlayer, MacPlayer };
HOST_ENUM_NAMES(PlatformKind, LinuxDesktop, Editor, Android, IPhone, WindowsPlayer, MacPlayer);

// The enumerator's name ("Android", "LinuxDesktop", ...), which is what the platform name reports.
constexpr const char* PlatformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::LinuxDesktop: return "LinuxDesktop";
        case PlatformKind::Editor: return "Editor";
        case PlatformKind::Android: return "Android";
        case PlatformKind::IPhone: return "IPhone";
        case PlatformKind::WindowsPlayer: return "WindowsPlayer";
        case PlatformKind::MacPlayer: return "MacPlayer";
    }
    return "";
}

class Platform {
public:
    static PlatformKind Kind() { return Slot().Get(); }
    static void SetKind(PlatformKind kind) { Slot().Set(kind); }
    static bool IsAndroid() { return Kind() == PlatformKind::Android; }
    static bool IsEditor() { return Kind() == PlatformKind::Editor; }

private:
    static RunSetting<PlatformKind>& Slot() {
        static RunSetting<PlatformKind> kind{PlatformKind::LinuxDesktop};
        return kind;
    }
};

}  // namespace Host
