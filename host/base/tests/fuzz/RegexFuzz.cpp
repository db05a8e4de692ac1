// Hostile regular-expression patterns, compiled and matched: the input's first byte picks the
// options, the pattern runs to the first NUL and the rest is the text matched against it.
#include "host/base/Regex.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto options = static_cast<Host::RegexOptions>(data[0] & 7u);
    const auto rest = Host::Testing::FuzzText(data + 1, size - 1);
    const std::size_t cut = rest.find('\0');
    const std::string_view pattern = rest.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    std::string error;
    const auto regex = Host::Regex::TryCreate(pattern, options, &error);
    if (!regex) return 0;
    try {
        const auto m = regex->Match(text);
        for (std::size_t i = 0; i < m.GroupCount(); ++i) m.Group(i);
        regex->Matches(text);
        regex->Replace(text, "<$1${name}$&>");
        regex->Split(text);
    } catch (const Host::RegexError&) {
        // a match that ran out of its backtracking budget
    }
    return 0;
}
