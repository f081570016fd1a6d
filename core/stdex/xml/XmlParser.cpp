/*
 * Turns a byte stream into a tree of nodes by recursive descent. xmlreader decodes bytes into a
 * queue of UTF-16 units; the parser looks ahead in that queue and consumes units from it in one
 * pass, without going back. Parse handles the top level, ParseElement reads one tag and hands its
 * body to ParseContent, which calls ParseElement again one level deeper. The first false result
 * travels up through these calls to Parse, which records the line reached. Top-level elements
 * added before the failure stay in the document.
 */
#include "core/stdex/xml/XmlParser.h"

#include "core/stdex/stream/Stream.h"
#include "core/stdex/xml/XmlDocument.h"
#include "core/stdex/xml/XmlEntities.h"

#include <memory>
#include <string>

namespace stdex::xml
{

namespace
{

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kByteOrderMark = 0xFEFF;

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsLetterOrDigit(int c)
{
    // Every unit from 0x80 up counts as a letter, surrogate halves and U+FFFD among them, so names
    // outside ASCII are read without a table.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

bool IsNameChar(int c, bool braces)
{
    return IsLetterOrDigit(c) || c == '-' || c == ':' || c == '_' || (braces && (c == '{' || c == '}'));
}

char16_t FoldAscii(int c)
{
    return static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

void SkipBlanks(xmlreader& reader)
{
    while (IsBlank(reader.Peek()))
        reader.Get();
}

CString ReadName(xmlreader& reader)
{
    std::u16string name;
    bool braces = false;
    // A leading "#" admits braces for the rest of the name: "#{id}" is one name, while "{id}"
    // yields an empty one, which callers that need a name treat as an error.
    if (reader.Peek() == '#')
    {
        braces = true;
        name += static_cast<char16_t>(reader.Get());
    }
    while (IsNameChar(reader.Peek(), braces))
        name += static_cast<char16_t>(reader.Get());
    return CString(std::move(name));
}

// Consumes up to and including the terminator; false when the input ends first.
bool SkipPast(xmlreader& reader, std::u16string_view terminator)
{
    while (!reader.AtEnd())
    {
        if (reader.StartsWith(terminator))
        {
            reader.Skip(terminator.size());
            return true;
        }
        reader.Get();
    }
    return false;
}

// Text up to the next "<" or the end, without its trailing blanks.
CString ReadText(xmlreader& reader)
{
    std::u16string text;
    while (!reader.AtEnd() && reader.Peek() != '<')
        text += static_cast<char16_t>(reader.Get());
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return CString(std::move(text));
}

} // namespace

xmlreader::xmlreader(stream::istream& input)
    : m_input(input)
{
}

int xmlreader::Peek(std::size_t offset)
{
    // One decoding step may queue a single unit or the two of a surrogate pair, so the size is
    // tested again rather than the steps counted.
    while (m_pending.size() <= offset)
    {
        if (!DecodeNext())
            return -1;
    }
    return m_pending[offset];
}

int xmlreader::Get()
{
    const int c = Peek();
    if (c < 0)
        return c;
    m_pending.pop_front();
    if (c == '\n')
    {
        ++m_line;
        m_column = 0;
    }
    else
    {
        ++m_column;
    }
    return c;
}

void xmlreader::Skip(std::size_t count)
{
    for (std::size_t i = 0; i < count && Get() >= 0; ++i)
    {
    }
}

bool xmlreader::StartsWith(std::u16string_view text, bool ignoreCase)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const int c = Peek(i);
        if (c < 0)
            return false;
        if (ignoreCase ? FoldAscii(c) != FoldAscii(text[i]) : c != text[i])
            return false;
    }
    return true;
}

void xmlreader::EnsureBytes(int32_t count)
{
    while (m_buffer.GetSize() < count && !m_inputDone)
    {
        if (m_buffer.Fill(m_input) <= 0)
            m_inputDone = true;
    }
}

bool xmlreader::DecodeNext()
{
    // Four bytes are the longest UTF-8 sequence, so what follows can look at a whole one before it
    // takes any byte.
    EnsureBytes(4);
    const int lead = m_buffer.At(0);
    if (lead < 0)
        return false;
    int length = 1;
    uint32_t code = static_cast<uint32_t>(lead);
    // The smallest code that needs this length. E0 80 80 decodes to 0, below 0x800, and is
    // therefore refused as an overlong form.
    uint32_t minimum = 0;
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        code = static_cast<uint32_t>(lead & 0x07);
        minimum = 0x10000;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        code = static_cast<uint32_t>(lead & 0x0F);
        minimum = 0x800;
    }
    else if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        code = static_cast<uint32_t>(lead & 0x1F);
        minimum = 0x80;
    }
    else if (lead >= 0x80)
    {
        m_buffer.ReadByte();
        m_pending.push_back(kReplacement);
        return true;
    }
    for (int i = 1; i < length; ++i)
    {
        const int next = m_buffer.At(i);
        // The bytes are only looked at here, so in E2 41 the 41 is still there to be read next as
        // "A".
        if (next < 0 || (next & 0xC0) != 0x80)
        {
            // A broken sequence: only the lead byte is dropped.
            m_buffer.ReadByte();
            m_pending.push_back(kReplacement);
            return true;
        }
        code = code << 6 | static_cast<uint32_t>(next & 0x3F);
    }
    uint8_t skipped[4];
    m_buffer.Read(skipped, length);
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        m_pending.push_back(kReplacement);
    }
    else if (code >= 0x10000)
    {
        // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
        // give 0xDE00.
        code -= 0x10000;
        m_pending.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        m_pending.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
    else
    {
        m_pending.push_back(static_cast<char16_t>(code));
    }
    return true;
}

bool xmlparser::Fail(const xmlreader& reader)
{
    // This is the line the reader had reached, which for an unclosed element is the end of the
    // input, not its opening tag.
    m_errorLine = reader.GetLine();
    return false;
}

bool xmlparser::Parse(stream::istream& input, xmlnode& document)
{
    xmlreader reader(input);
    m_errorLine = 0;
    // Input without a single unit fails, yet one holding only blanks, comments or a byte-order
    // mark succeeds with no element added.
    if (reader.AtEnd())
        return Fail(reader);
    if (reader.Peek() == kByteOrderMark)
        reader.Get();
    bool seenElement = false;
    for (;;)
    {
        SkipBlanks(reader);
        if (reader.AtEnd())
            return true;
        if (reader.Peek() != '<')
        {
            // Text before the first element is an error; text between elements is skipped.
            if (!seenElement)
                return Fail(reader);
            static_cast<void>(ReadText(reader));
            continue;
        }
        if (reader.Peek(1) == '?' || reader.Peek(1) == '!')
        {
            if (!ParseMarkup(reader, document))
                return Fail(reader);
            continue;
        }
        if (!ParseElement(reader, document, 0))
            return Fail(reader);
        seenElement = true;
    }
}

// "<?...?>" and "<!...>" items; a CDATA section sets the text of the enclosing node.
bool xmlparser::ParseMarkup(xmlreader& reader, xmlnode& enclosing)
{
    if (reader.StartsWith(u"<?"))
        return SkipPast(reader, u"?>");
    // Tested ahead of the general "<!" case below, which would skip the section as a bracketed
    // part and lose its text.
    if (reader.StartsWith(u"<![CDATA["))
    {
        reader.Skip(9);
        std::u16string text;
        while (!reader.StartsWith(u"]]>"))
        {
            const int c = reader.Get();
            if (c < 0)
                return false;
            text += static_cast<char16_t>(c);
        }
        reader.Skip(3);
        enclosing.SetText(CString(std::move(text)));
        return true;
    }
    // Comments and document types end at the next ">"; a bracketed part is skipped whole.
    reader.Skip(2);
    for (;;)
    {
        const int c = reader.Get();
        if (c < 0)
            return false;
        if (c == '>')
            return true;
        // In "<!DOCTYPE a [<!ENTITY b 'c'>]>" the inner ">" lies within the brackets and so does
        // not end the item.
        if (c == '[' && !SkipPast(reader, u"]"))
            return false;
    }
}

bool xmlparser::ParseElement(xmlreader& reader, xmlnode& parent, int depth)
{
    // Top-level elements have depth 0, so 256 levels, 0 to 255, are accepted.
    if (depth >= MaxDepth)
        return false;
    reader.Get(); // "<"
    const CString name = ReadName(reader);
    if (name.IsEmpty())
        return false;
    auto element = std::make_unique<xmlelement>(name);
    bool empty = false;
    if (!ParseAttributes(reader, *element, empty))
        return false;
    // Tested after the attributes, since only then is it known whether a body follows; the element
    // itself is not added to the parent.
    if (name == u"script")
        return empty || SkipScript(reader);
    if (!empty && !ParseContent(reader, *element, depth))
        return false;
    return parent.AddChild(std::move(element), false);
}

// Sets empty only for "/>", so the caller starts it at false. The node has to be an element, since
// its AsElement result is dereferenced at once.
bool xmlparser::ParseAttributes(xmlreader& reader, xmlnode& node, bool& empty)
{
    xmlelement& element = *node.AsElement();
    for (;;)
    {
        SkipBlanks(reader);
        if (reader.StartsWith(u"/>"))
        {
            reader.Skip(2);
            empty = true;
            return true;
        }
        if (reader.Peek() == '>')
        {
            reader.Get();
            return true;
        }
        const CString name = ReadName(reader);
        if (name.IsEmpty())
            return false;
        // Noted before the blanks go: in "<a b >" b gets an empty value, while "<a b>" is an
        // error.
        const bool blankAfterName = IsBlank(reader.Peek());
        SkipBlanks(reader);
        if (reader.Peek() != '=')
        {
            // A name followed by blanks and no "=" gets an empty value; anything else is an error.
            if (!blankAfterName)
                return false;
            element.SetAttribute(name, CString());
            continue;
        }
        reader.Get();
        SkipBlanks(reader);
        std::u16string value;
        const int quote = reader.Peek();
        if (quote == '"' || quote == '\'')
        {
            reader.Get();
            for (int c = reader.Get(); c != quote; c = reader.Get())
            {
                if (c < 0)
                    return false;
                value += static_cast<char16_t>(c);
            }
        }
        else
        {
            // An unquoted value stops at the first other character: for "w=10%" the value is "10",
            // and the "%" then fails as a name.
            while (IsLetterOrDigit(reader.Peek()) || reader.Peek() == '_')
                value += static_cast<char16_t>(reader.Get());
        }
        // Decoded only once complete, so an "&quot;" within the value cannot end it.
        element.SetAttribute(name, UnescapeEntities(CString(std::move(value))));
    }
}

// The text up to the first "<" as it stands, then children until the closing tag.
bool xmlparser::ParseContent(xmlreader& reader, xmlnode& element, int depth)
{
    // For "<a> x <b/> y </a>" the text is "x"; the "y" is read later in the loop and dropped.
    SkipBlanks(reader);
    element.SetText(ReadText(reader));
    for (;;)
    {
        SkipBlanks(reader);
        if (reader.AtEnd())
            return false;
        if (reader.Peek() != '<')
        {
            static_cast<void>(ReadText(reader));
            continue;
        }
        if (reader.StartsWith(u"</"))
        {
            // The closing name is not compared with the opening one.
            reader.Skip(2);
            static_cast<void>(ReadName(reader));
            SkipBlanks(reader);
            return reader.Get() == '>';
        }
        if (reader.Peek(1) == '?' || reader.Peek(1) == '!')
        {
            if (!ParseMarkup(reader, element))
                return false;
            continue;
        }
        if (!ParseElement(reader, element, depth + 1))
            return false;
    }
}

bool xmlparser::SkipScript(xmlreader& reader)
{
    while (!reader.AtEnd())
    {
        // A "<" in the script body, as in "i<n", is passed over one unit at a time, so the body
        // need not be well-formed.
        if (reader.StartsWith(u"</script", true))
            return SkipPast(reader, u">");
        reader.Get();
    }
    return false;
}

} // namespace stdex::xml
