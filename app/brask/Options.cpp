/*
 * Turns the command line into an Options value in one pass from left to right. Two nested helpers
 * fetch an option's value and fill `error`, and the first bad argument ends the parse with no
 * options at all. Paths and URLs are only stored here, not opened or checked. An option given
 * twice keeps its last value.
 */
#include "app/brask/Options.h"

#include <charconv>
#include <limits>

namespace Brask::App {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, and the loop's own step then passes it: for "--frames 5" at
        // index 0, `i` becomes 1 here and 2 for the next option. The next argument is taken
        // whatever it looks like, so "--data-dir --mute" names a folder "--mute".
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // A value that must not be empty, `what` naming what it must be.
        auto named = [&](const char* name, const char* what) -> std::optional<std::string> {
            auto v = value(name);
            // A missing value keeps the message value() has set; only one that is present but
            // empty gets this one.
            if (v && v->empty()) {
                error = std::string(name) + " needs " + what;
                return std::nullopt;
            }
            return v;
        };
        // Parsing goes on after this, so a bad argument further along still makes the whole parse
        // fail.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return std::nullopt;
            std::int64_t n = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // The parse must have used the whole text: "12x" stops at the x. The minus sign is
            // refused by itself, since "-5" would parse, and a negative count means no limit.
            const bool whole = p == v->data() + v->size() && !v->starts_with('-');
            // Comes before the general check, which would tell the user that a number merely too
            // large is not a whole number. 9223372036854775808 ends up here, while the same digits
            // followed by an x fall through to the next message.
            if (ec == std::errc::result_out_of_range && whole) {
                error = "--frames " + *v + " is out of range; the largest accepted is " +
                        std::to_string(std::numeric_limits<std::int64_t>::max());
                return std::nullopt;
            }
            // An empty value counts as whole, as nothing is left over, so it is `ec` that catches
            // it.
            if (ec != std::errc() || !whole) {
                error = "--frames takes a whole number of frames (0 or more), not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--data-dir") {
            auto v = named("--data-dir", "a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--unpaced") {
            o.unpaced = true;
        } else if (a == "--services") {
            auto v = named("--services", "a file");
            if (!v) return std::nullopt;
            o.servicesFile = *v;
        } else if (a == "--game-server") {
            auto v = named("--game-server", "a file");
            if (!v) return std::nullopt;
            o.gameServerFile = *v;
        } else if (a == "--content-root") {
            auto v = named("--content-root", "a URL");
            if (!v) return std::nullopt;
            o.contentRoot = *v;
        } else if (a == "--display-key") {
            // No need for named(): an empty text fails the number parse below.
            auto v = value("--display-key");
            if (!v) return std::nullopt;
            std::int32_t key = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), key);
            // Negative keys are accepted, unlike frame counts. One past the range, such as
            // 2147483648, gets this same message.
            if (ec != std::errc() || p != v->data() + v->size()) {
                error = "--display-key takes a 32-bit whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.displayKey = key;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else {
            // Names are compared whole, so "--frames=5" ends up here, as does any argument that is
            // not an option.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::string Usage() {
    // The text ends in a newline; main prints it as it stands and adds none.
    return "usage: brask [--frames N] [--data-dir DIR] [--unpaced] [--headless] [--mute] [--services FILE]\n"
           "             [--game-server FILE] [--content-root URL] [--display-key KEY] [--help]\n"
           "  --frames N      stop after N frames (default: run until quit)\n"
           "  --data-dir DIR  keep the persistent and cache folders under DIR\n"
           "                  (default: the user's data and cache folders)\n"
           "  --unpaced       run each frame right after the last on a virtual clock of 1/60 s\n"
           "                  frames (default: wait between frames to hold the target frame rate)\n"
           "  --headless      no window (the only mode so far)\n"
           "  --mute          open no audio device\n"
           "  --services FILE the services file of scripts/services, kept for the services client\n"
           "  --game-server FILE\n"
           "                  the game-server file of scripts/gameserver: connect to it and say hello\n"
           "  --content-root URL\n"
           "                  the root of the content server's bundles and manifests\n"
           "                  (default: the resource settings' root)\n"
           "  --display-key KEY\n"
           "                  with --content-root: log the object path of display key KEY once\n"
           "                  its table has arrived\n"
           "  --help          show this text\n";
}

}  // namespace Brask::App
