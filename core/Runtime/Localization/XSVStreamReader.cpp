/*
 * Splits separated-value text into lines and fields in two independent ways. XSVStreamReader
 * drains its stream in the constructor, turns it into UTF-8 and then walks that text by character;
 * afterwards the stream is held only to be closed. XSVTextReader searches a whole text with find
 * and keeps its place in the current line in _current and the start of the following line in
 * _next.
 */
#include "core/Runtime/Localization/XSVStreamReader.h"

#include <array>
#include <stdexcept>

#include "host/base/Utf8.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::Localization {

XSVStreamReader::XSVStreamReader(std::string_view filePath, char32_t separator)
    : XSVStreamReader(ResourceMgr::LoadTextUnmanagedStream(filePath), separator) {}

XSVStreamReader::XSVStreamReader(std::unique_ptr<Misc::TextAssetExStream> stream, char32_t separator)
    : m_Separator(separator), m_Stream(std::move(stream)) {
    if (!m_Stream) throw std::invalid_argument("Value cannot be null. (Parameter 'stream')");
    m_StringBuilder.reserve(Capacity);
    Decode();
}

XSVStreamReader::~XSVStreamReader() { Dispose(); }

void XSVStreamReader::Decode() {
    std::string bytes;
    std::array<std::byte, 4096> buffer;
    for (std::size_t n; (n = m_Stream->Read(buffer)) > 0;) bytes.append(reinterpret_cast<const char*>(buffer.data()), n);
    m_Pos = 0;
    // The cast matters: a plain char may be signed, and then 0xFF would never compare equal and
    // the shifts below would carry sign bits.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
        const bool little = at(0) == 0xFF;
        std::u16string units;
        // Starts after the two mark bytes. Little-endian 41 00 gives 0x41 | 0x00 << 8 = 0x0041; an
        // odd last byte is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(little ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1)));
        m_Text = Host::Utf8::FromUtf16(units);
        return;
    }
    // A UTF-8 mark left in place would become part of the first field.
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) bytes.erase(0, 3);
    m_Text = Host::Utf8::IsValid(bytes) ? std::move(bytes) : Host::Utf8::Sanitize(bytes);
}

char32_t XSVStreamReader::Next() { return Host::Utf8::Decode(m_Text, m_Pos); }

std::string XSVStreamReader::ReadString() {
    m_StringBuilder.clear();
    while (!EndOfStream()) {
        // Remembered so that the character's own bytes are copied from the text without encoding
        // it again.
        const std::size_t start = m_Pos;
        const char32_t c = Next();
        if (c == U'\r') {
            // Takes "\r\n" as one break; otherwise the "\n" would read as an extra empty line. A
            // lone "\r" also ends the line.
            if (!EndOfStream() && m_Text[m_Pos] == '\n') ++m_Pos;
            break;
        }
        if (c == m_Separator || c == U'\n') break;
        m_StringBuilder.append(m_Text, start, m_Pos - start);
    }
    return m_StringBuilder;
}

// Works from the present position: once ReadString has consumed a line's break, this skips the
// whole line after it. The result is also false when the skipped line was the last.
bool XSVStreamReader::NextLine() {
    if (EndOfStream()) return false;
    while (!EndOfStream()) {
        const char32_t c = Next();
        if (c == U'\n') break;
        if (c == U'\r') {
            if (!EndOfStream() && m_Text[m_Pos] == '\n') ++m_Pos;
            break;
        }
    }
    return !EndOfStream();
}

void XSVStreamReader::Rewind() {
    m_Pos = 0;
    m_StringBuilder.clear();
}

void XSVStreamReader::Dispose() {
    if (m_Stream) m_Stream->Close();
    m_Stream.reset();
}

XSVTextReader::XSVTextReader(std::string_view filePath, char32_t separator) {
    Set(ResourceMgr::LoadText(filePath), separator);
}

std::string_view XSVTextReader::GetNewLine(std::string_view content) {
    return content.find(_NEW_LINE_WIN) != std::string_view::npos ? _NEW_LINE_WIN : _NEW_LINE_UNIX;
}

void XSVTextReader::Set(std::string content, char32_t separator) {
    _content = std::move(content);
    _length = _content.size();
    _separator = Host::Utf8::Encode(separator);
    _newline = GetNewLine(_content);
    _newline_cnt = _newline.size();
    // Must come last, since it finds the first line's end with the length and line break set
    // above.
    Rewind();
}

std::size_t XSVTextReader::LineEndFrom(std::size_t from) const {
    const std::size_t at = _content.find(_newline, from);
    // A last line without a break is treated as if one followed, so _next - _newline_cnt is the
    // line's end in both cases. For "a,b\nc" the results are 4 and then 5 + 1 = 6.
    return at == std::string::npos ? _length + _newline_cnt : at + _newline_cnt;
}

void XSVTextReader::Rewind() {
    _current = 0;
    _next = LineEndFrom(0);
}

bool XSVTextReader::NextLine() {
    _current = _next;
    if (_current >= _length) return false;
    _next = LineEndFrom(_current);
    return true;
}

std::string XSVTextReader::ReadString() {
    const std::size_t lineEnd = _next - _newline_cnt;
    if (_current >= lineEnd) {
        // One past the end marks the line as used up; further reads give empty fields until
        // NextLine or Rewind.
        _current = lineEnd + 1;
        return std::string();
    }
    const std::size_t separator = _content.find(_separator, _current);
    std::string field;
    // The search runs over the whole content, so a hit may lie on a later line: in "a\nb,c" it is
    // at 3 while the first line ends at 1, and the field is "a".
    if (separator != std::string::npos && separator < lineEnd) {
        field = _content.substr(_current, separator - _current);
        _current = separator + _separator.size();
    } else {
        field = _content.substr(_current, lineEnd - _current);
        _current = lineEnd + 1;
    }
    return field;
}

}  // namespace Qor::Localization
