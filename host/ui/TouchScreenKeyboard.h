// Host::TouchScreenKeyboard: the on-screen keyboard an input field edits its text through on a
// touch device. This desktop host shows none: isSupported is false unless a test switches it on
// (per host run); a keyboard then only holds what the user typed, the selection and the status,
// which the test scripts as the user would (typing, selecting, pressing done), and the screen area
// the keyboard covers is what the test says. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/base/EnumNames.h"
#include "host/base/Rect.h"

namespace Host {

// A run of `length` units from `start`.
struct RangeInt {
    int start = 0;
    int length = 0;
    bool operator==(const RangeInt&) const = default;
};

class TouchScreenKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    static bool isSupported();
    static void SetSupported(bool supported);
    // A visible keyboard editing `text`; null when keyboards are not supported.
    static std::shared_ptr<TouchScreenKeyboard> Open(std::string text, bool multiline);
    // The part of the screen the shown keyboard covers, in pixels from the bottom left; empty while
    // none shows (per host run; none ever shows here unless a test sets one).
    static Rect area();
    static void SetArea(Rect area);

    // What the keyboard holds (UTF-8); the user's typing replaces it.
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The selected run, in UTF-16 units of the text.
    RangeInt selection() const { return selection_; }
    void SetSelection(RangeInt selection) { selection_ = selection; }
    Status status() const { return status_; }
    void SetStatus(Status status) { status_ = status; }
    bool multiline() const { return multiline_; }
    // False once the field it edits let go of it.
    bool active() const { return active_; }
    void SetActive(bool active) { active_ = active; }

private:
    std::string text_;
    RangeInt selection_;
    Status status_ = Status::Visible;
    bool multiline_ = false;
    bool active_ = true;
};
HOST_ENUM_NAMES(TouchScreenKeyboard::Status, Visible, Done, Canceled, LostFocus);

}  // namespace Host
