// Platform::Android::VynAdPermissions: the services client's Android consent dialog,
// com.vyn.sdk.ad.permissions.VynADPermissionsManager, as a stand-in: show(activity, policy text,
// listener) records the call and, when an answer is scripted, answers adPermissionsCallback(text)
// on the Android thread; otherwise the dialog stays open until Answer. No dialog is drawn. Any
// thread.
#pragma once

#include <optional>
#include <string>

namespace Platform::Android {

inline constexpr const char* kVynAdPermissionsClass = "com.vyn.sdk.ad.permissions.VynADPermissionsManager";
inline constexpr const char* kVynAdPermissionsListener = "com.vyn.sdk.ad.permissions.VynADPermissionsInterface";

class VynAdPermissions {
public:
    // What the next dialogs answer; none: they wait for Answer.
    static void SetAnswer(std::optional<std::string> granted);
    // Answers the dialog shown last (on the Android thread); false when none is open.
    static bool Answer(std::string granted);
    static int ShowCount();
    // The privacy-policy text the last dialog was shown with.
    static std::string LastPolicyText();
};

}  // namespace Platform::Android
