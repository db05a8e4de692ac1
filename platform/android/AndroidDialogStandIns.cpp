// Android's alert dialogs: the builder keeps what it is given, "show" records the dialog, and
// AndroidDialogs presses its buttons on the Android thread. The HTML parser keeps the source and
// marks the text as parsed (nothing is rendered). The Bridge's reset builds the classes anew,
// which forgets the dialogs shown.
#include <memory>
#include <mutex>
#include <utility>

#include "platform/android/AndroidDialogs.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"

namespace Platform::Android {

namespace {

// Plays an alert dialog from builder to button press. Builder calls edit a DialogState held by the
// builder object; show copies it into a new state, which the dialog object, its message view and
// the list in g_dialogs then share. Shown, Press and Dismiss work on that list, and one mutex
// guards it together with the states. Listeners are called after the mutex is released.
constexpr const char* kJavaString = "java.lang.String";
constexpr const char* kJavaClass = "java.lang.Class";
constexpr const char* kSpannedClass = "android.text.SpannableStringBuilder";
constexpr const char* kTextViewClass = "android.widget.TextView";
constexpr const char* kLinkMovementMethod = "android.text.method.LinkMovementMethod";

// The listeners sit beside the ShownDialog and not in it, so the copies given out by Shown carry
// no proxies.
struct DialogState {
    ShownDialog dialog;
    ProxyRef positive;
    ProxyRef negative;
};
using DialogRef = std::shared_ptr<DialogState>;

// A text parsed from HTML (what Html.fromHtml answers).
struct HtmlText {
    // Kept exactly as given, tags included. The wrapping type is what lets TextOf tell parsed text
    // from a plain string.
    std::string source;
};

// The mutex covers the list and also the contents of each DialogState, including a builder's state
// that is not shown yet. The newest dialog is last.
struct Dialogs {
    std::mutex mutex;
    std::vector<DialogRef> shown;
};
Dialogs g_dialogs;

// The text of a CharSequence argument: a java.lang.String or a parsed HTML text.
std::string TextOf(const Invocation& call, std::size_t index, bool* html = nullptr) {
    auto object = RequiredObject(call, index);
    if (const auto* text = object.State<std::string>()) return *text;
    if (const auto* parsed = object.State<HtmlText>()) {
        // Set to true here but never to false, so the caller must start with false.
        if (html) *html = true;
        return parsed->source;
    }
    throw AndroidException("java.lang.ClassCastException",
                           object.ClassName() + " cannot be cast to java.lang.CharSequence");
}

DialogRef BuilderState(const Invocation& call) {
    // The result is a copy of the shared pointer, which keeps the state alive while the caller
    // works on it.
    const auto* state = call.self.State<DialogRef>();
    if (!state) throw AndroidException("java.lang.IllegalStateException", "builder without a dialog");
    return *state;
}

// Runs `edit` on the builder's dialog under the lock, records the call and answers the builder.
template <typename Edit>
Value BuilderCall(const Invocation& call, std::string line, Edit edit) {
    // Looked up before the lock is taken; a builder without state throws here and nothing is
    // recorded.
    auto state = BuilderState(call);
    // Held while `edit` runs. The mutex is not recursive, so an edit must not call anything that
    // locks it again, such as AndroidDialogs::Shown.
    std::lock_guard lock(g_dialogs.mutex);
    edit(*state);
    state->dialog.calls.push_back(std::move(line));
    return call.self.Ref();
}

StandInClass JavaString() {
    StandInClass c(kJavaString);
    c.Constructor({Type::String}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = call.Arg<std::string>(0);
        return {};
    });
    return c;
}

StandInClass JavaClassObject() {
    using T = Type;
    StandInClass c(kJavaClass);
    // Only the classes a cast needs are known here.
    c.Static("forName", {T::String}, T::Object, [](const Invocation& call) -> Value {
        auto name = call.Arg<std::string>(0);
        // Any other name throws, so a new cast target has to be added to this test as well.
        if (name != kTextViewClass && name != kJavaString)
            throw AndroidException("java.lang.ClassNotFoundException", name);
        // The class object's state is the name it stands for, which cast compares with.
        return JavaObject::Make(kJavaClass, name).Ref();
    });
    c.Method("cast", {T::Object}, T::Object, [](const Invocation& call) -> Value {
        const auto* name = call.self.State<std::string>();
        auto source = call.Arg<JavaObject>(0);
        // Null casts to any class, as in Java, so this comes before the name check.
        if (!source) return std::monostate{};
        // Compares exact names and knows no inheritance: a parsed HTML text cast to
        // java.lang.String throws.
        if (!name || source.ClassName() != *name) {
            throw AndroidException("java.lang.ClassCastException",
                                   "Cannot cast " + source.ClassName() + " to " + (name ? *name : std::string()));
        }
        return source.Ref();
    });
    return c;
}

StandInClass Html() {
    StandInClass c("android.text.Html");
    c.Static("fromHtml", {Type::Object, Type::Int}, Type::Object, [](const Invocation& call) -> Value {
        // The flags argument is ignored.
        return JavaObject::Make(kSpannedClass, HtmlText{TextOf(call, 0)}).Ref();
    });
    return c;
}

StandInClass Builder() {
    using T = Type;
    StandInClass c(kAlertDialogBuilderClass);
    c.Constructor({T::Object}, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        call.self.Ref()->state = std::make_shared<DialogState>();
        return {};
    });
    c.Method("setTitle", {T::Object}, T::Object, [](const Invocation& call) -> Value {
        // The text is read before BuilderCall, so a bad argument throws with neither the title nor
        // the call list changed.
        auto title = TextOf(call, 0);
        return BuilderCall(call, "setTitle " + title, [&](DialogState& s) { s.dialog.title = title; });
    });
    c.Method("setMessage", {T::Object}, T::Object, [](const Invocation& call) -> Value {
        bool html = false;
        auto message = TextOf(call, 0, &html);
        // The recorded line shows the origin: parsed text Hello gives "setMessage html Hello", a
        // plain string gives "setMessage Hello".
        return BuilderCall(call, std::string("setMessage ") + (html ? "html " : "") + message, [&](DialogState& s) {
            s.dialog.message = message;
            // Assigned each time, so a plain message set after an HTML one clears the mark.
            s.dialog.htmlMessage = html;
        });
    });
    c.Method("setCancelable", {T::Boolean}, T::Object, [](const Invocation& call) -> Value {
        bool cancelable = call.Arg<bool>(0);
        return BuilderCall(call, std::string("setCancelable ") + (cancelable ? "true" : "false"),
                           [&](DialogState& s) { s.dialog.cancelable = cancelable; });
    });
    // Registers both button setters. `positive` is captured by value because the lambda runs long
    // after the loop variable is gone.
    for (bool positive : {true, false}) {
        c.Method(positive ? "setPositiveButton" : "setNegativeButton", {T::Object, T::Object}, T::Object,
                 [positive](const Invocation& call) -> Value {
                     auto name = TextOf(call, 0);
                     const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[1]);
                     // Setting the same button again replaces both text and listener; an argument
                     // that holds no proxy leaves the listener null.
                     return BuilderCall(call, call.method + " " + name, [&](DialogState& s) {
                         (positive ? s.dialog.positiveText : s.dialog.negativeText) = name;
                         (positive ? s.positive : s.negative) = listener ? *listener : nullptr;
                     });
                 });
    }
    c.Method("show", {}, T::Object, [](const Invocation& call) -> Value {
        auto state = BuilderState(call);
        std::lock_guard lock(g_dialogs.mutex);
        // Added before the copy, so the shown dialog's calls end with "show". The builder keeps
        // the line too, and a second show lists it twice.
        state->dialog.calls.push_back("show");
        // A separate state for each show: closing this dialog does not close another one from the
        // same builder, nor mark the builder's state as closed.
        auto shown = std::make_shared<DialogState>(*state);
        g_dialogs.shown.push_back(shown);
        return JavaObject::Make(kAlertDialogClass, shown).Ref();
    });
    return c;
}

StandInClass Dialog() {
    StandInClass c(kAlertDialogClass);
    c.Method("findViewById", {Type::Int}, Type::Object, [](const Invocation& call) -> Value {
        const auto* state = call.self.State<DialogRef>();
        if (!state || call.Arg<std::int32_t>(0) != kDialogMessageViewId) return std::monostate{};
        // The view holds the dialog's own state, so what is set on the view appears in Shown.
        return JavaObject::Make(kTextViewClass, *state).Ref();
    });
    return c;
}

StandInClass MessageView() {
    StandInClass c(kTextViewClass);
    c.Method("setMovementMethod", {Type::Object}, Type::Void, [](const Invocation& call) -> Value {
        const auto* state = call.self.State<DialogRef>();
        auto method = call.Arg<JavaObject>(0);
        std::lock_guard lock(g_dialogs.mutex);
        // Null or any other movement method turns the links off again.
        if (state) (*state)->dialog.linksClickable = method && method.ClassName() == kLinkMovementMethod;
        return {};
    });
    return c;
}

StandInClass LinkMovement() {
    StandInClass c(kLinkMovementMethod);
    c.Static("getInstance", {}, Type::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kLinkMovementMethod).Ref(); });
    return c;
}

StandInClass ViewIds() {
    StandInClass c("android.R$id");
    c.StaticField("message", Type::Int, [] { return Value(kDialogMessageViewId); });
    return c;
}

// The caller must hold the mutex. Just the newest dialog counts: with A and B shown and B closed,
// the answer is null although A is still open.
DialogRef LastOpen() {
    if (g_dialogs.shown.empty() || !g_dialogs.shown.back()->dialog.open) return nullptr;
    return g_dialogs.shown.back();
}

}  // namespace

std::vector<ShownDialog> AndroidDialogs::Shown() {
    std::lock_guard lock(g_dialogs.mutex);
    std::vector<ShownDialog> dialogs;
    for (const auto& state : g_dialogs.shown) dialogs.push_back(state->dialog);
    return dialogs;
}

bool AndroidDialogs::Press(DialogButton button) {
    ProxyRef listener;
    DialogRef state;
    {
        // The lock ends with this block, before the listener is called, since a listener that
        // shows another dialog needs the same mutex.
        std::lock_guard lock(g_dialogs.mutex);
        state = LastOpen();
        if (!state) return false;
        // Closed before the listener is called, so a second press finds no open dialog and returns
        // false.
        state->dialog.open = false;
        listener = button == DialogButton::Positive ? state->positive : state->negative;
    }
    // The dialog passed on wraps the shared state, and `which` is -1 or -2 from the enum. A button
    // that was never set has a null listener, yet the dialog closes and the press returns true.
    AndroidThread::CallProxy(std::move(listener), "onClick",
                             {JavaObject::Make(kAlertDialogClass, state).Ref(), static_cast<std::int32_t>(button)});
    return true;
}

bool AndroidDialogs::Dismiss() {
    std::lock_guard lock(g_dialogs.mutex);
    auto state = LastOpen();
    // No listener hears of a dismissal; a dialog that is not cancelable stays open.
    if (!state || !state->dialog.cancelable) return false;
    state->dialog.open = false;
    return true;
}

std::vector<StandInClass> AndroidDialogStandInClasses() {
    {
        std::lock_guard lock(g_dialogs.mutex);
        // Dialog objects still held elsewhere keep their states through the shared pointers, but
        // Press and Dismiss no longer find them.
        g_dialogs.shown.clear();
    }
    return {JavaString(), JavaClassObject(), Html(), Builder(), Dialog(), MessageView(), LinkMovement(), ViewIds()};
}

}  // namespace Platform::Android
