// Composite format strings from outside (tables, localisation) over one argument of every kind the
// formatter writes, in the invariant culture and a culture with other symbols.
#include <cstdint>
#include <limits>

#include "host/base/Color.h"
#include "host/base/Format.h"
#include "host/base/FormatError.h"
#include "host/base/Regex.h"
#include "host/base/Vector3.h"
#include "host/testing/FuzzHost.h"

namespace {

// Built once, on the first call, and then shared by every input.
const Host::Culture& Other() {
    static const Host::Culture culture = [] {
        Host::Culture c;
        c.Name = "fuzz";
        c.DecimalSeparator = ",";
        // Two bytes long, so code that takes a separator for a single char goes wrong here.
        c.GroupSeparator = "\xC2\xA0";
        c.GroupSizes = {3, 2, 0};
        c.CurrencyPositivePattern = 3;
        c.CurrencyNegativePattern = 1;
        c.PercentPositivePattern = 2;
        return c;
    }();
    return culture;
}

// Sixteen arguments, so {0} to {15} have a value. The text is dropped: a FormatError is a proper
// refusal, while any other exception escapes and ends the run.
void Run(const Host::Culture& culture, std::string_view format) {
    try {
        Host::Format(culture, format, 42, std::int64_t{-9000000000}, std::numeric_limits<std::uint64_t>::max(),
                     -1234.5678, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                     std::string("h\xC3\xA9llo"), true, 'x', Host::Vector3(1.5f, -2, 0.25f),
                     Host::Color(1, 0.5f, 0, 1), Host::RegexOptions::IgnoreCase | Host::RegexOptions::Multiline,
                     std::numeric_limits<std::int32_t>::min(), 1e300, 5e-324, std::uint8_t{255});
    } catch (const Host::FormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto format = Host::Testing::FuzzText(data, size);
    Run(Host::Culture::Invariant(), format);
    Run(Other(), format);
    return 0;
}
