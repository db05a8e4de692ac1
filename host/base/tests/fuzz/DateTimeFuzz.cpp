// DateTime::ParseExact with a hostile format and text: the input's first line is the format, the
// rest the text. A date that parses is written back in its round-trip form.
#include "host/base/DateTime.h"
#include "host/base/FormatError.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = Host::Testing::FuzzText(data, size);
    const std::size_t cut = input.find('\n');
    const std::string_view format = input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    Host::DateTime result;
    if (Host::DateTime::TryParseExact(text, format, result)) result.ToString("o");
    try {
        Host::DateTime::ParseExact(text, format).ToString(format);
    } catch (const Host::FormatError&) {
    }
    return 0;
}
