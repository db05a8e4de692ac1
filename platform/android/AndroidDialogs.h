// Platform::Android::AndroidDialogs: Android's alert dialogs as stand-ins: the dialog builder
// ("android.app.AlertDialog$Builder"), the dialog it shows, the message's text view, the HTML
// parser ("android.text.Html"), the link movement method, the "message" view id, and the
// "java.lang.String" and "java.lang.Class" objects the JNI conversions make. Nothing is drawn:
// each shown dialog is recorded (the builder calls in order, the texts, the buttons), and tests
// press its buttons or try to dismiss it. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::Android {

inline constexpr const char* kAlertDialogBuilderClass = "android.app.AlertDialog$Builder";
inline constexpr const char* kAlertDialogClass = "android.app.AlertDialog";
inline constexpr const char* kDialogClickListener = "android.content.DialogInterface$OnClickListener";
// The id of a dialog's message view (android.R.id.message).
inline constexpr std::int32_t kDialogMessageViewId = 0x0102000b;

// The buttons, by the "which" a click listener is told.
enum class DialogButton : std::int32_t { Positive = -1, Negative = -2 };
HOST_ENUM_NAMES(DialogButton, Positive, Negative);

struct ShownDialog {
    // The builder's calls in order, as "setTitle <text>", "setCancelable false", "show".
    std::vector<std::string> calls;
    std::string title;
    std::string message;
    // The message came from the HTML parser (its tags are markup, not text).
    bool htmlMessage = false;
    bool cancelable = true;
    std::string positiveText;
    std::string negativeText;
    // The message view's links respond to taps (a link movement method was set on it).
    bool linksClickable = false;
    bool open = true;
};

class AndroidDialogs {
public:
    // The dialogs shown so far, oldest first.
    static std::vector<ShownDialog> Shown();
    // Presses a button of the dialog shown last, as the user would: the dialog closes and the
    // button's listener hears onClick(dialog, which) on the Android thread. False when no dialog
    // is open.
    static bool Press(DialogButton button);
    // The back key or a tap outside the dialog shown last: closes it only when it is cancelable.
    // True when it closed.
    static bool Dismiss();
};

}  // namespace Platform::Android
