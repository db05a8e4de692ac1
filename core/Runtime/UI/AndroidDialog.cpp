/*
 * Turns one ShowDialog call into a chain of calls on a Java dialog builder. Texts are converted to
 * Java strings or parsed HTML, and the two actions are wrapped in listener proxies that Java calls
 * back through Invoke. The builder's setters all work on the one Java object held in m_Builder and
 * return the C++ wrapper for chaining. Show comes last, because the HTML variant has to reach into
 * the views of a dialog that is already on screen.
 */
#include "core/Runtime/UI/AndroidDialog.h"

#include <utility>

#include "platform/android/AndroidDialogs.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"

namespace UI {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::Value;

JavaObject AndroidUtils::ToJavaString(const std::string& str) {
    return JavaObject("java.lang.String", str);
}

JavaObject AndroidUtils::CastToJavaObject(const JavaObject& source, const std::string& className) {
    // The class object is a temporary: it is dropped on the way out, also when the cast throws.
    JavaObject cls = JavaClass("java.lang.Class").CallStatic<JavaObject>("forName", className);
    // Class.cast checks the type at run time and hands back the same object, so a mismatch
    // surfaces here as a Java exception and not later at a method the object lacks.
    return cls.Call<JavaObject>("cast", source);
}

DialogClickListener::DialogClickListener(std::function<void()> action)
    : JavaProxy(Platform::Android::kDialogClickListener), action(std::move(action)) {}

Value DialogClickListener::Invoke(const std::string& method, const std::vector<Value>& args) {
    // Only onClick is handled here; any other method the proxy receives goes to the base class.
    if (method != "onClick") return JavaProxy::Invoke(method, args);
    // An empty std::function would throw when called, so a button without an action just returns.
    if (action) action();
    return {};
}

AlertDialogBuilder::AlertDialogBuilder(const JavaObject& context)
    : m_Builder(Platform::Android::kAlertDialogBuilderClass, context) {}

AlertDialogBuilder& AlertDialogBuilder::SetTitle(const std::string& title) {
    // Java's setter returns its own builder; that result is dropped, as m_Builder already refers
    // to it.
    m_Builder.Call<JavaObject>("setTitle", AndroidUtils::ToJavaString(title));
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetMessage(const std::string& message, bool html) {
    if (html) return SetHtmlMessage(message);
    m_Builder.Call<JavaObject>("setMessage", AndroidUtils::ToJavaString(message));
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetHtmlMessage(const std::string& message) {
    // fromHtml yields styled text, not a string. It must reach setMessage as that object, because
    // turning it into a string would lose the links that Show makes tappable.
    JavaObject text =
        JavaClass("android.text.Html").CallStatic<JavaObject>("fromHtml", AndroidUtils::ToJavaString(message), 0);
    m_Builder.Call<JavaObject>("setMessage", text);
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetCancelable(bool cancelable) {
    m_Builder.Call<JavaObject>("setCancelable", cancelable);
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetPositiveButton(const std::string& name,
                                                          std::shared_ptr<DialogClickListener> confirmListener) {
    m_Builder.Call<JavaObject>("setPositiveButton", AndroidUtils::ToJavaString(name),
                               Platform::Android::ProxyRef(std::move(confirmListener)));
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetNegativeButton(const std::string& name,
                                                          std::shared_ptr<DialogClickListener> cancelListener) {
    m_Builder.Call<JavaObject>("setNegativeButton", AndroidUtils::ToJavaString(name),
                               Platform::Android::ProxyRef(std::move(cancelListener)));
    return *this;
}

void AlertDialogBuilder::Show(bool withHtml) {
    // The builder's show creates the dialog, displays it and returns it. The message view is
    // looked up afterwards, when the dialog's content exists.
    JavaObject dialog = m_Builder.Call<JavaObject>("show");
    if (!withHtml) return;
    // The dollar sign is Java's binary name for the nested class id inside android.R.
    const auto messageId = JavaClass("android.R$id").GetStatic<std::int32_t>("message");
    JavaObject view = dialog.Call<JavaObject>("findViewById", messageId);
    JavaObject textView = AndroidUtils::CastToJavaObject(view, "android.widget.TextView");
    JavaObject linkMethod = JavaClass("android.text.method.LinkMovementMethod").CallStatic<JavaObject>("getInstance");
    // Without a movement method a TextView draws links but does not follow them when tapped.
    textView.Call("setMovementMethod", linkMethod);
}

void AndroidDialog::ShowDialog(const std::string& title, const std::string& msg, const std::string& strConfirm,
                               const std::string& strCancel, std::function<void()> confirmAction,
                               std::function<void()> cancelAction, bool withHtml) {
    JavaObject activity = JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
    auto confirmListener = std::make_shared<DialogClickListener>(std::move(confirmAction));
    auto cancelListener = std::make_shared<DialogClickListener>(std::move(cancelAction));
    // The builder is a temporary that lives until the end of this statement. The setters return
    // references to it, so none of them may be kept for later use.
    AlertDialogBuilder(activity)
        .SetTitle(title)
        .SetMessage(msg, withHtml)
        .SetPositiveButton(strConfirm, confirmListener)
        .SetNegativeButton(strCancel, cancelListener)
        .SetCancelable(false)
        .Show(withHtml);
}

}  // namespace UI
