// Platform::Android::PlayerView: the engine's player object behind the activity ("mEngrelPlayer")
// and its view: getWindowVisibleDisplayFrame fills an "android.graphics.Rect" with the scripted
// visible height (the part the on-screen keyboard leaves), and "mSoftInputDialog" → "getWindow" →
// "getDecorView" → "getHeight" gives the text-entry panel above the keyboard. Each step can be
// scripted missing. Any thread.
#pragma once

#include <functional>
#include <optional>

namespace Platform::Android {

inline constexpr const char* kEngrelPlayerClass = "com.engrel.player.EngrelPlayer";

struct PlayerViewSettings {
    bool playerPresent = true;
    bool viewPresent = true;
    // The visible frame's height in pixels; none: the whole display.
    std::optional<int> visibleHeight{};
    bool softInputDialog = true;
    bool window = true;
    bool decorView = true;
    int decorHeight = 0;
};

class PlayerView {
public:
    // Changes the settings under the lock (the Bridge's reset restores the defaults).
    static void Configure(const std::function<void(PlayerViewSettings&)>& edit);
    static PlayerViewSettings Settings();
};

}  // namespace Platform::Android
