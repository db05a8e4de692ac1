/*
 * Turns story lines into numbered PNG files of the next frame drawn. Want queues names,
 * BeforeFrame hands the first to the presenter, and AfterFrame checks that one and writes the same
 * pixels under the rest, so the two calls must bracket one frame. The first failure stays in
 * error_ and stops further queueing.
 */
#include "app/bot/MomentShots.h"

#include <cstdio>

#include "host/window/ScreenPresenter.h"

namespace Brask::Bot {

std::string MomentShots::FileName(int ordinal, const std::string& line) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ordinal);
    // A view's name comes from the content: nothing of it may lead out of the folder.
    std::string name = std::string(number) + "-";
    for (const char c : line) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain)
            name += c;
        else if (name.back() != '-')
            name += '-';
    }
    // Ordinal 7 with the line "!?" is "007-" here and ends as "007.png".
    if (name.back() == '-') name.pop_back();
    return name + ".png";
}

void MomentShots::Want(const std::string& line) {
    // Names still waiting count too: with ordinal_ at 3 and one queued, the next gets 005.
    if (error_.empty()) waiting_.push_back(FileName(ordinal_ + static_cast<int>(waiting_.size()) + 1, line));
}

void MomentShots::BeforeFrame() {
    // The presenter writes the first file itself (drawing offscreen only then); the others copy it.
    if (!waiting_.empty()) presenter_.TakeScreenshot(folder_ + "/" + waiting_.front(), 0);
}

bool MomentShots::AfterFrame() {
    if (waiting_.empty()) return error_.empty();
    std::vector<std::string> names;
    // Emptied before any return, so a failed batch is not retried, though its numbers stay used.
    names.swap(waiting_);
    ordinal_ += static_cast<int>(names.size());
    if (!presenter_.screenshotWritten()) {
        error_ = presenter_.screenshotError().empty() ? "the screenshot " + names.front() + " was not drawn"
                                                      : presenter_.screenshotError();
        return false;
    }
    ++written_;
    if (names.size() > 1) {
        const Host::FramePixels frame = presenter_.renderer().ReadPixels();
        // Starts at 1 because the presenter has already written names[0].
        for (std::size_t i = 1; i < names.size(); ++i) {
            const std::string path = folder_ + "/" + names[i];
            std::string why;
            if (!Host::WritePngFile(path, frame, why)) {
                error_ = "cannot write the screenshot " + path + ": " + why;
                return false;
            }
            ++written_;
        }
    }
    return true;
}

}  // namespace Brask::Bot
