/*
 * Converts bytes to Base64 text and back between two streams, and supplies a stream over a
 * caller's fixed memory block to serve as either end. Both conversions gather input into small
 * groups, emit each full group, then handle a shorter last one. Both finish the output with a null
 * byte that their return values leave out. The memory stream cuts each transfer to the space that
 * remains and never grows its block.
 */
#include "core/lib/utils/Base64.h"

#include <algorithm>
#include <cstring>

namespace lib::utils
{

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The alphabet position of a character, or -1. Explicit ASCII ranges, whatever the locale.
int AlphabetIndex(std::uint8_t ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9')
        return ch - '0' + 52;
    if (ch == '+')
        return 62;
    if (ch == '/')
        return 63;
    return -1;
}

// The result of the write is dropped, so the caller must size the output beforehand, closing null
// included.
void Put(stdex::stream::ostream& output, std::uint8_t byte)
{
    const int32_t one = 1;
    (void)output.Write(&byte, one);
}

} // namespace

// Returns the number of alphabet characters written, without the "=" padding. For n input bytes
// the output needs 4 * ((n + 2) / 3) + 1 bytes, so 4 bytes need 9.
int CBase64::Encode(stdex::stream::istream& input, stdex::stream::ostream& output) const
{
    int written = 0;
    std::uint8_t group[3];
    int filled = 0;
    auto emit = [&](int characters)
    {
        const std::uint8_t b0 = group[0];
        // Bytes past filled are left over from the previous group, so zeros stand in for them.
        const std::uint8_t b1 = filled > 1 ? group[1] : 0;
        const std::uint8_t b2 = filled > 2 ? group[2] : 0;
        // Splits 24 bits into four 6-bit indexes: "Man" is 77, 97, 110, which gives 19, 22, 5, 46
        // and so "TWFu".
        const int indexes[4] = {b0 >> 2, ((b0 & 3) << 4) | (b1 >> 4), ((b1 & 15) << 2) | (b2 >> 6), b2 & 63};
        for (int i = 0; i < characters; ++i)
            Put(output, static_cast<std::uint8_t>(kAlphabet[indexes[i]]));
        for (int i = characters; i < 4; ++i)
            Put(output, '=');
        written += characters;
    };

    const int32_t one = 1;
    while (input.HasMore())
    {
        std::uint8_t byte = 0;
        if (input.Read(&byte, one) != 1)
            byte = 0;
        group[filled++] = byte;
        if (filled == 3)
        {
            emit(4);
            filled = 0;
        }
    }
    // One leftover byte needs two characters and two need three: "M" becomes "TQ==", which adds 2
    // to the result.
    if (filled > 0)
        emit(filled + 1);
    Put(output, 0);
    return written;
}

int CBase64::Decode(stdex::stream::istream& input, stdex::stream::ostream& output) const
{
    int decoded = 0;
    int group[4];
    int filled = 0;
    auto emit = [&](int bytes)
    {
        // The casts drop the bits above the eighth. For "TWFu" the second byte is (22 << 4) | 1 =
        // 353, which is cut to 97.
        const std::uint8_t out[3] = {static_cast<std::uint8_t>((group[0] << 2) | ((group[1] >> 4) & 3)),
                                     static_cast<std::uint8_t>((group[1] << 4) | ((group[2] >> 2) & 15)),
                                     static_cast<std::uint8_t>((group[2] << 6) | group[3])};
        for (int i = 0; i < bytes; ++i)
            Put(output, out[i]);
        decoded += bytes;
    };

    const int32_t one = 1;
    while (input.HasMore())
    {
        std::uint8_t ch = 0;
        if (input.Read(&ch, one) != 1)
            break;
        const int index = AlphabetIndex(ch);
        // Decoding stops here without an error, at a line break or a closing null too; what was
        // gathered so far is still decoded.
        if (index < 0) // "=" included
            break;
        group[filled++] = index;
        if (filled == 4)
        {
            emit(3);
            filled = 0;
        }
    }
    // A single leftover character carries only 6 bits, too few for a byte, and is dropped. Two
    // give one byte and three give two, so "TQ" decodes to 77.
    if (filled >= 2)
    {
        for (int i = filled; i < 4; ++i)
            group[i] = 0;
        emit(filled - 1);
    }
    Put(output, 0);
    return decoded;
}

// The const is cast away only to share one pointer member; the read-only flag makes Write refuse,
// so the data is not changed.
CBase64Stream::CBase64Stream(const void* data, std::size_t size)
    : CBase64Stream(const_cast<void*>(data), size, true)
{
}

CBase64Stream::CBase64Stream(void* data, std::size_t size, bool readOnly)
    : m_start(static_cast<std::uint8_t*>(data))
    , m_size(data ? size : 0)
    , m_readOnly(readOnly)
{
}

bool CBase64Stream::Close()
{
    // Frees nothing, as the block belongs to the caller. Afterwards HasMore is false and transfers
    // move no bytes.
    m_start = nullptr;
    m_size = 0;
    m_position = 0;
    return true;
}

bool CBase64Stream::HasMore() const
{
    return m_start != nullptr && m_position < m_size;
}

// The one bounds check behind Peek, Read and Write. A zero or negative count gives 0, and the
// position test keeps the subtraction from wrapping around.
std::size_t CBase64Stream::Available(int32_t count) const
{
    if (!m_start || count <= 0 || m_position >= m_size)
        return 0;
    return std::min(static_cast<std::size_t>(count), m_size - m_position);
}

// Copies without moving the position: -1 for a null buffer, 0 at the end of the block.
int32_t CBase64Stream::Peek(void* buffer, const int32_t& count)
{
    if (!buffer)
        return -1;
    const std::size_t n = Available(count);
    if (n > 0)
        std::memcpy(buffer, m_start + m_position, n);
    return static_cast<int32_t>(n);
}

int32_t CBase64Stream::Read(void* buffer, const int32_t& count)
{
    const int32_t n = Peek(buffer, count);
    // Peek's -1 must not reach the unsigned position, where it would become a huge step.
    if (n > 0)
        m_position += static_cast<std::size_t>(n);
    return n;
}

int32_t CBase64Stream::Write(const void* buffer, const int32_t& count)
{
    if (m_readOnly || !buffer)
        return -1;
    // With 2 bytes left, a write of 5 stores 2 and returns 2, so callers must compare the result
    // with their count.
    const std::size_t n = Available(count);
    if (n > 0)
        std::memcpy(m_start + m_position, buffer, n);
    m_position += n;
    return static_cast<int32_t>(n);
}

} // namespace lib::utils
