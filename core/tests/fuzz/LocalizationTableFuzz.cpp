// Localization table files: the input loaded as a table, every stored key listed and looked up, and
// a few other keys; damaged records may only end in LocalizationReadError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/XSVStreamReader.h"
#include "core/tests/support/TableWriters.h"
#include "host/testing/FuzzHost.h"

using Qor::Localization::BinaryLocalizationTable;
using Qor::Localization::LocalizationReadError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (auto table = BinaryLocalizationTable::Load(Qor::Testing::StreamOver(bytes))) {
        std::vector<std::string> keys;
        try {
            keys = table->GetAllLocaleKeys();
        } catch (const LocalizationReadError&) {
        }
        keys.insert(keys.end(), {"", "abc", "LC_K562789", "LC_K779192"});
        std::string value;
        for (const std::string& key : keys) {
            try {
                table->TryGetValue(key, value);
            } catch (const LocalizationReadError&) {
            }
        }
    }
    // The same bytes as separated values.
    Qor::Localization::XSVStreamReader stream(Qor::Testing::StreamOver(bytes), U';');
    for (int lines = 0; !stream.EndOfStream() && lines < 1000; ++lines) {
        stream.ReadString();
        stream.NextLine();
    }
    Qor::Localization::XSVTextReader text;
    text.Set(std::string(Host::Testing::FuzzText(data, size)), U',');
    for (int lines = 0; lines < 1000; ++lines) {
        text.ReadString();
        if (!text.NextLine()) break;
    }
    return 0;
}
