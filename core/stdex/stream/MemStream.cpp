/*
 * Keeps a byte queue in one vector: the live bytes start at m_front and number m_held. Write
 * appends behind them after Reserve has made room, and Read takes from the front. Reserve prefers
 * moving the live bytes down to growing the vector.
 */
#include "core/stdex/stream/MemStream.h"

#include <cstring>
#include <limits>
#include <new>

namespace stdex::stream
{

memstream::memstream()
    : m_data(InitialCapacity, 0)
{
}

memstream::~memstream() = default;

int32_t memstream::Read(void* buffer, const int32_t& count)
{
    if (buffer == nullptr)
        return ErrorNullBuffer;
    if (m_held == 0)
        return ErrorEmpty;
    const int32_t copied = count < 0 ? 0 : (count < m_held ? count : m_held);
    std::memcpy(buffer, m_data.data() + m_front, static_cast<size_t>(copied));
    if (m_keep)
        return copied;
    // Consumed bytes are dropped by moving the front; the live bytes move down only when room is needed.
    m_front += copied;
    m_held -= copied;
    // An emptied queue starts again at the front, which regains the whole buffer without a move.
    if (m_held == 0)
    {
        m_front = 0;
        m_data[0] = 0;
    }
    return copied;
}

int32_t memstream::Write(const void* buffer, const int32_t& count)
{
    if (buffer == nullptr || count < 0)
        return ErrorNullBuffer;
    if (!Reserve(count))
        return ErrorNullBuffer;
    std::memcpy(m_data.data() + m_front + m_held, buffer, static_cast<size_t>(count));
    m_held += count;
    // Reserve left room for this byte, which is not counted in m_held.
    m_data[static_cast<size_t>(m_front + m_held)] = 0;
    return count;
}

bool memstream::Free()
{
    // The swap gives the memory back; a later Write grows again from capacity zero.
    std::vector<uint8_t>().swap(m_data);
    m_held = 0;
    m_front = 0;
    return true;
}

// Grows the capacity in whole steps until the free room exceeds count + 1 bytes.
bool memstream::Reserve(int32_t count)
{
    const int64_t needed = static_cast<int64_t>(count) + 1;
    int64_t capacity = static_cast<int64_t>(m_data.size());
    if (m_front > 0 && capacity - m_front - m_held <= needed)
    {
        std::memmove(m_data.data(), m_data.data() + m_front, static_cast<size_t>(m_held));
        m_front = 0;
    }
    const int64_t room = capacity - m_held;
    // If the move was skipped although m_front is above 0, the room is already enough, so growth
    // happens only with m_front at 0. In a new stream 25598 bytes still fit, while 25599 need a
    // room above 25600 and add one step.
    if (room <= needed)
        capacity += (needed + 1 - room + GrowthStep - 1) / GrowthStep * GrowthStep;
    if (capacity > std::numeric_limits<int32_t>::max())
        return false;
    if (capacity == static_cast<int64_t>(m_data.size()))
        return true;
    try
    {
        m_data.resize(static_cast<size_t>(capacity), 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

} // namespace stdex::stream
