// Brask::Bot::MomentShots: one PNG file per story moment (a view opening, a task completed) in a
// folder, named in the story's order: "001-view-Dialogue-opened.png", "002-view-Tutorial-opened.png".
// Each is the frame drawn right after the moment was told, in the window or offscreen. Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Host {
class ScreenPresenter;
}

namespace Brask::Bot {

class MomentShots {
public:
    // Into `folder` (made and checked by the caller), from the presenter's frames.
    MomentShots(std::string folder, Host::ScreenPresenter& presenter) : folder_(std::move(folder)), presenter_(presenter) {}

    // The file name a moment gets as the `ordinal`th: its line's letters and digits, the rest as dashes.
    static std::string FileName(int ordinal, const std::string& line);

    // A moment was told: the next frame is written for it.
    void Want(const std::string& line);
    // Before the frame: asks the presenter for it when a moment waits.
    void BeforeFrame();
    // After the frame: writes it for every moment told before it. False, with the reason in
    // error(), once a file could not be written (no further ones are then taken).
    bool AfterFrame();

    int written() const { return written_; }
    const std::string& error() const { return error_; }

private:
    std::string folder_;
    Host::ScreenPresenter& presenter_;
    std::vector<std::string> waiting_;
    int ordinal_ = 0;
    int written_ = 0;
    std::string error_;
};

}  // namespace Brask::Bot
