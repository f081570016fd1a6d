#include "core/lib/serialize/EncodeDecodeBuffer.h"

namespace lib::serialize
{

CEncodeDecodeBuffer& CEncodeDecodeBuffer::Instance()
{
    static CEncodeDecodeBuffer buffer;
    return buffer;
}

CEncodeDecodeBuffer::CEncodeDecodeBuffer()
{
    m_buffer.reserve(kInitialCapacity);
}

bool CEncodeDecodeBuffer::ToUtf8(std::u16string_view text, std::string_view& utf8)
{
    // A UTF-16 unit never needs more than 3 bytes (a pair needs 4 for 2 units).
    const std::size_t needed = text.size() * 3 + 1;
    if (needed > kMaxCapacity)
        return false;
    m_buffer.clear();
    m_buffer.reserve(needed);
    platform::AppendUtf16AsUtf8(m_buffer, text);
    utf8 = m_buffer;
    return true;
}

} // namespace lib::serialize
