/*
 * Implements a ring of Capacity bytes, filled from memory or a stream and emptied in the same
 * order. The m_held live bytes start at m_read and may wrap past the end to index 0, where m_write
 * follows them. Read and Write move all the bytes asked for or none, and record a refusal in
 * m_error; At and Copy only look.
 */
#include "core/stdex/xml/CBuffer.h"

#include "core/stdex/stream/Stream.h"

#include <algorithm>
#include <cstring>

namespace stdex
{

int cbuffer::At(int32_t offset) const
{
    if (offset < 0 || offset >= m_held)
        return -1;
    return m_data[static_cast<std::size_t>((m_read + offset) % Capacity)];
}

int32_t cbuffer::Copy(void* out, int32_t count) const
{
    const int32_t n = std::clamp(count, 0, m_held);
    auto* bytes = static_cast<uint8_t*>(out);
    // A wrapped range takes two copies: with m_read 4 bytes before the end and n at 6, first is 4
    // and the other 2 come from index 0.
    const int32_t first = std::min(n, Capacity - m_read);
    std::memcpy(bytes, m_data.data() + m_read, static_cast<std::size_t>(first));
    std::memcpy(bytes + first, m_data.data(), static_cast<std::size_t>(n - first));
    return n;
}

int cbuffer::ReadByte()
{
    uint8_t byte = 0;
    if (Read(&byte, 1) != 1)
        return -1;
    return byte;
}

int cbuffer::ReadWord()
{
    uint8_t bytes[2] = {};
    // With a single byte held this fails, sets m_error and leaves that byte in place.
    if (Read(bytes, 2) != 2)
        return -1;
    // The low byte comes first: 0x34, 0x12 gives 0x1234.
    return bytes[0] | bytes[1] << 8;
}

int32_t cbuffer::Fill(stream::istream& input)
{
    return Fill(input, Capacity);
}

int32_t cbuffer::Fill(stream::istream& input, int32_t count)
{
    int32_t added = 0;
    int32_t wanted = std::min(count, GetFree());
    while (wanted > 0)
    {
        // Each read must stay contiguous, so a range that wraps takes a second round from index 0.
        const int32_t chunk = std::min(wanted, Capacity - m_write);
        const int32_t got = input.Read(m_data.data() + m_write, chunk);
        // Bytes already stored outweigh the error, so -1 is returned only when nothing was added.
        if (got < 0)
            return added > 0 ? added : -1;
        if (got == 0)
            break;
        const int32_t taken = std::min(got, chunk);
        m_write = (m_write + taken) % Capacity;
        m_held += taken;
        added += taken;
        wanted -= taken;
        // A short read ends the fill instead of asking the input again.
        if (taken < chunk)
            break;
    }
    return added;
}

int32_t cbuffer::Read(void* out, int32_t count)
{
    if (count < 0 || count > m_held)
    {
        m_error = true;
        return 0;
    }
    Copy(out, count);
    m_read = (m_read + count) % Capacity;
    m_held -= count;
    return count;
}

int32_t cbuffer::Write(const void* data, int32_t count)
{
    if (count < 0 || count > GetFree())
    {
        m_error = true;
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int32_t first = std::min(count, Capacity - m_write);
    std::memcpy(m_data.data() + m_write, bytes, static_cast<std::size_t>(first));
    std::memcpy(m_data.data(), bytes + first, static_cast<std::size_t>(count - first));
    m_write = (m_write + count) % Capacity;
    m_held += count;
    return count;
}

} // namespace stdex
