#include "core/lib/serialize/EncodeDecodeBuffer.h"

#include <cstdint>

namespace lib::serialize
{

namespace
{

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes one code point; a lone surrogate becomes U+FFFD.
char* PutCodePoint(char* out, std::uint32_t cp)
{
    if (cp < 0x80)
    {
        *out++ = static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

CEncodeDecodeBuffer& CEncodeDecodeBuffer::Instance()
{
    static CEncodeDecodeBuffer buffer;
    return buffer;
}

CEncodeDecodeBuffer::CEncodeDecodeBuffer()
    : m_buffer(kInitialCapacity)
{
}

bool CEncodeDecodeBuffer::ToUtf8(std::u16string_view text, std::string_view& utf8)
{
    // A UTF-16 unit never needs more than 3 bytes (a pair needs 4 for 2 units).
    const std::size_t needed = text.size() * 3 + 1;
    if (needed > kMaxCapacity)
        return false;
    if (needed > m_buffer.size())
        m_buffer.resize(needed);

    char* const start = m_buffer.data();
    char* out = start;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        {
            const std::uint32_t cp = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                     (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            out = PutCodePoint(out, cp);
            ++i;
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        {
            out = PutCodePoint(out, 0xFFFD);
        }
        else
        {
            out = PutCodePoint(out, unit);
        }
    }
    *out = '\0';
    utf8 = std::string_view(start, static_cast<std::size_t>(out - start));
    return true;
}

} // namespace lib::serialize
