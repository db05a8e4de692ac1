// UI::AndroidDialog: a native Android alert dialog (title, message, a confirm and a cancel button)
// shown through the Android bridge, with an optional HTML message whose links respond to taps.
// UI::AlertDialogBuilder wraps Android's dialog builder, UI::DialogClickListener runs an action
// when Android reports a button press (on the Android thread: callers that touch game state queue
// their work to the main thread), UI::AndroidUtils holds two conversions. Only works where the
// Android classes exist; bridge exceptions reach the caller of ShowDialog.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"

namespace UI {

class AndroidUtils {
public:
    // A new java.lang.String of `str`.
    static Platform::Android::JavaObject ToJavaString(const std::string& str);
    // `source` cast to the class named `className` (java.lang.Class.forName, then cast).
    static Platform::Android::JavaObject CastToJavaObject(const Platform::Android::JavaObject& source,
                                                          const std::string& className);
};

class DialogClickListener : public Platform::Android::JavaProxy {
public:
    explicit DialogClickListener(std::function<void()> action);
    // Android's onClick (dialog, which): runs `action` when set, ignoring the arguments.
    Platform::Android::Value Invoke(const std::string& method,
                                    const std::vector<Platform::Android::Value>& args) override;

    std::function<void()> action;
};

class AlertDialogBuilder {
public:
    // A builder on `context` (an Android activity).
    explicit AlertDialogBuilder(const Platform::Android::JavaObject& context);

    AlertDialogBuilder& SetTitle(const std::string& title);
    AlertDialogBuilder& SetMessage(const std::string& message, bool html);
    AlertDialogBuilder& SetHtmlMessage(const std::string& message);
    AlertDialogBuilder& SetCancelable(bool cancelable);
    AlertDialogBuilder& SetPositiveButton(const std::string& name,
                                          std::shared_ptr<DialogClickListener> confirmListener);
    AlertDialogBuilder& SetNegativeButton(const std::string& name, std::shared_ptr<DialogClickListener> cancelListener);
    // Shows the dialog; with `withHtml` the message view's links respond to taps.
    void Show(bool withHtml);

private:
    Platform::Android::JavaObject m_Builder;
};

class AndroidDialog {
public:
    // Shows a dialog that only its buttons close; each runs its action (none: it only closes).
    static void ShowDialog(const std::string& title, const std::string& msg, const std::string& strConfirm,
                           const std::string& strCancel, std::function<void()> confirmAction,
                           std::function<void()> cancelAction, bool withHtml);
};

}  // namespace UI
