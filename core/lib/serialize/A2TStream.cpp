/*
 * Serves a string's own character buffer as a byte stream: the constructor borrows the buffer,
 * Read and Write share one position, and Close hands the buffer back. Transfers are cut to what
 * Available reports, so a short or zero count means the end was reached or the stream is closed.
 */
#include "core/lib/serialize/A2TStream.h"

#include <algorithm>
#include <cstdint>

namespace lib::serialize
{

CA2TStream::CA2TStream(CString& string, int length)
    : m_string(string)
    , m_buffer(string.GetBuffer(std::max(length, 0)))
    , m_length(std::max(length, 0))
{
}

CA2TStream::~CA2TStream()
{
    Close();
}

bool CA2TStream::Close()
{
    // A null buffer marks the stream as closed, so the destructor does nothing more after an
    // explicit Close.
    if (!m_buffer)
        return false;
    m_buffer = nullptr;
    m_string.ReleaseBuffer(-1);
    return true;
}

int32_t CA2TStream::Available(int32_t count) const
{
    if (!m_buffer || count <= 0 || m_position >= m_length)
        return 0;
    // With length 10 and position 8, a count of 5 gives 2.
    return std::min(count, m_length - m_position);
}

int32_t CA2TStream::Peek(void* buffer, const int32_t& count)
{
    if (!buffer)
        return -1;
    const int32_t n = Available(count);
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t unit = m_buffer[m_position + i];
        out[i] = unit < 0x80 ? static_cast<std::uint8_t>(unit) : 0xFF;
    }
    return n;
}

int32_t CA2TStream::Read(void* buffer, const int32_t& count)
{
    const int32_t n = Peek(buffer, count);
    if (n > 0)
        m_position += n;
    return n;
}

int32_t CA2TStream::Write(const void* buffer, const int32_t& count)
{
    if (!buffer)
        return -1;
    const int32_t n = Available(count);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (int32_t i = 0; i < n; ++i)
        m_buffer[m_position + i] = in[i];
    m_position += n;
    return n;
}

} // namespace lib::serialize
