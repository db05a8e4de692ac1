// AndroidDeviceStorage: the phone models whose screens have a notch, the full-screen ones and
// the ones whose screen needs a manual offset, for the safe-area code of the UI. A model name is
// the device's manufacturer and model ("samsung SM-G973F"); lookups ignore case. The notch and
// full-screen lists are filled once the first scene has loaded. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/base/Vector2.h"

class AndroidDeviceStorage {
public:
    // The models with a screen notch.
    static const std::vector<std::string> NotchDeviceID_array;
    // The full-screen models (none are known).
    static const std::vector<std::string> FullDeviceID_array;

    // A screen wider than this aspect ratio is taken to have a notch.
    static constexpr float GuessNotchScreenAspectRatio() { return 2.05f; }

    // Adds every notch model and every full-screen model to its list with the value 0. The host
    // runs it after the first scene has loaded, after the creation steps of its objects.
    static void InitDeviceList();

    // Whether the model is in the notch list; `notchSize` receives its value (0; also when not).
    static bool IsInBlackList(std::string_view modelName, int& notchSize);
    // Whether the model is in the full-screen list.
    static bool IsInWhiteList(std::string_view modelName);
    // Whether the model's screen needs a manual offset; `offset` receives it (zero when not).
    static bool IsInMannualAdjustAndroidDeviceList(std::string_view modelName, Host::Vector2& offset);

private:
    // Keyed by the model's invariant upper case: ordinal, ignoring case.
    template <typename T>
    using ModelMap = std::unordered_map<std::string, T>;

    static ModelMap<Host::Vector2> m_MannulayAdjustAndroidDevice;
    static ModelMap<int> m_NotchDeviceList;
    static ModelMap<int> m_FullDeviceList;
};
