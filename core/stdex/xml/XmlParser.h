#pragma once

#include "core/stdex/xml/CBuffer.h"

#include "platform/base/String.h"

#include <cstddef>
#include <deque>
#include <string_view>

namespace stdex::stream
{
class istream;
}

namespace stdex::xml
{

class xmlnode;

// Reads UTF-8 input as UTF-16 units through the ring buffer, with a short look-ahead. Bytes that are
// no valid UTF-8 (overlong forms and surrogates included) read as U+FFFD.
class xmlreader
{
public:
    explicit xmlreader(stream::istream& input);

    // The unit at an offset from the position, or -1 beyond the end.
    [[nodiscard]] int Peek(std::size_t offset = 0);
    // Consumes one unit; -1 at the end.
    int Get();
    void Skip(std::size_t count);
    [[nodiscard]] bool AtEnd() { return Peek() < 0; }
    [[nodiscard]] bool StartsWith(std::u16string_view text, bool ignoreCase = false);

    [[nodiscard]] int GetLine() const { return m_line; }
    [[nodiscard]] int GetColumn() const { return m_column; }

private:
    bool DecodeNext();
    void EnsureBytes(int32_t count);

    stream::istream& m_input;
    cbuffer m_buffer;
    std::deque<char16_t> m_pending;
    bool m_inputDone = false;
    int m_line = 1;
    int m_column = 0;
};

// The recursive parser: elements with attributes and text, skipping declarations, processing
// instructions, comments, document types and "script" elements.
class xmlparser
{
public:
    // Deeper nesting fails rather than exhausting the stack.
    static constexpr int MaxDepth = 256;

    // Appends the top-level elements of the input to the document; false on malformed input.
    [[nodiscard]] bool Parse(stream::istream& input, xmlnode& document);

    [[nodiscard]] int GetErrorLine() const { return m_errorLine; }

private:
    [[nodiscard]] bool ParseElement(xmlreader& reader, xmlnode& parent, int depth);
    [[nodiscard]] bool ParseAttributes(xmlreader& reader, xmlnode& element, bool& empty);
    [[nodiscard]] bool ParseContent(xmlreader& reader, xmlnode& element, int depth);
    [[nodiscard]] bool ParseMarkup(xmlreader& reader, xmlnode& enclosing);
    [[nodiscard]] bool SkipScript(xmlreader& reader);
    [[nodiscard]] bool Fail(const xmlreader& reader);

    int m_errorLine = 0;
};

} // namespace stdex::xml
