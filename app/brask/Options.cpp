#include "app/brask/Options.h"

#include <charconv>

namespace Brask::App {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return std::nullopt;
            int n = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || p != v->data() + v->size() || n < 0) {
                error = "--frames takes a whole number of frames (0 or more), not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--services") {
            auto v = value("--services");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--services needs a file";
                return std::nullopt;
            }
            o.servicesFile = *v;
        } else if (a == "--headless") {
            o.headless = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::string Usage(const std::string& program) {
    return "usage: " + program +
           " [--frames N] [--data-dir DIR] [--headless] [--services FILE] [--help]\n"
           "  --frames N      stop after N frames (default: run until quit)\n"
           "  --data-dir DIR  keep the persistent and cache folders under DIR\n"
           "                  (default: the user's data and cache folders)\n"
           "  --headless      virtual clock, no waiting between frames (the default)\n"
           "  --services FILE the services file of scripts/services, kept for the services client\n"
           "  --help          show this text\n";
}

}  // namespace Brask::App
