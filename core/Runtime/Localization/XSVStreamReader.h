// Qor::Localization::XSVStreamReader and XSVTextReader: separated-value readers without quoting or
// escaping (a field holds neither the separator nor a line break), one over a stream and one over
// a whole text. The separator is one character. Main thread; one reader per caller.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/Runtime/IO/Stream.h"
#include "common/Runtime/Settings/TextAssetExStream.h"

namespace Qor::Localization {

class XSVStreamReader {
public:
    static constexpr std::size_t Capacity = 64;

    // The text asset at `filePath`; throws std::invalid_argument when it gives no stream.
    XSVStreamReader(std::string_view filePath, char32_t separator);
    // Reads `stream` (owned) from its current position; the encoding comes from a byte-order mark,
    // UTF-8 otherwise.
    XSVStreamReader(std::unique_ptr<Misc::TextAssetExStream> stream, char32_t separator);
    ~XSVStreamReader();
    XSVStreamReader(const XSVStreamReader&) = delete;
    XSVStreamReader& operator=(const XSVStreamReader&) = delete;

    // The next field; the line break after a line's last field is consumed with it.
    std::string ReadString();
    // Skips the rest of the current line; false at the end.
    bool NextLine();
    bool EndOfStream() const { return m_Pos >= m_Text.size(); }
    void Rewind();
    void Dispose();

private:
    void Decode();
    char32_t Next();

    char32_t m_Separator;
    std::string m_StringBuilder;
    std::unique_ptr<Misc::TextAssetExStream> m_Stream;
    std::string m_Text;  // the stream's characters, as UTF-8
    std::size_t m_Pos = 0;
};

class XSVTextReader {
public:
    static constexpr std::string_view _NEW_LINE_WIN = "\r\n";
    static constexpr std::string_view _NEW_LINE_UNIX = "\n";

    XSVTextReader() = default;
    // The text of the asset at `filePath` ("" when it has none).
    XSVTextReader(std::string_view filePath, char32_t separator);

    void Set(std::string content, char32_t separator);
    // "\r\n" when the content holds it anywhere, else "\n".
    static std::string_view GetNewLine(std::string_view content);
    bool NextLine();
    // The next field of the current line.
    std::string ReadString();
    void Rewind();

private:
    std::size_t LineEndFrom(std::size_t from) const;

    std::string _content;
    std::size_t _length = 0;
    std::string _separator = ",";
    std::size_t _current = 0;
    std::size_t _next = 0;
    std::string_view _newline = _NEW_LINE_UNIX;
    std::size_t _newline_cnt = 1;
};

}  // namespace Qor::Localization
