#pragma once

#include "core/stdex/stream/Stream.h"

#include <cstddef>
#include <cstdint>

namespace lib::utils
{

// Base64 of RFC 4648 (standard alphabet, "=" padding), from an input stream to an output stream.
class CBase64
{
public:
    virtual ~CBase64() = default;

    // Writes the text followed by one zero byte; returns the number of alphabet characters
    // written (padding and the zero byte not counted).
    int Encode(stdex::stream::istream& input, stdex::stream::ostream& output) const;
    // Decodes up to "=" or the first character outside the alphabet; missing padding is accepted.
    // Writes one zero byte after the data when there is room; returns the number of data bytes.
    int Decode(stdex::stream::istream& input, stdex::stream::ostream& output) const;

    // The length of the padded text of a block of the given size.
    [[nodiscard]] static std::size_t EncodedLength(std::size_t bytes) { return (bytes + 2) / 3 * 4; }
};

// A stream over a fixed range of bytes that it does not own.
class CBase64Stream : public stdex::stream::iostream
{
public:
    CBase64Stream(const void* data, std::size_t size); // read-only
    CBase64Stream(void* data, std::size_t size, bool readOnly = false);

    bool Close() override;
    [[nodiscard]] bool HasMore() const override;
    [[nodiscard]] int32_t Peek(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Read(void* buffer, const int32_t& count) override;
    // -1 when read-only; otherwise copies what fits before the end of the range.
    [[nodiscard]] int32_t Write(const void* buffer, const int32_t& count) override;

    [[nodiscard]] std::size_t GetPosition() const { return m_position; }

private:
    [[nodiscard]] std::size_t Available(int32_t count) const;

    std::uint8_t* m_start;
    std::size_t m_size;
    std::size_t m_position = 0;
    bool m_readOnly;
};

} // namespace lib::utils
