#pragma once

#include <array>
#include <cstdint>

namespace stdex
{

namespace stream
{
class istream;
}

// The parser's input ring buffer.
class cbuffer
{
public:
    static constexpr int32_t Capacity = 10240;

    // The byte at an offset from the read position, or -1 beyond what is held.
    [[nodiscard]] int At(int32_t offset) const;
    // Copies up to count bytes from the read position without consuming; the number copied.
    int32_t Copy(void* out, int32_t count) const;
    // One byte, or -1 (and the error flag) when empty.
    int ReadByte();
    // Two bytes, the first in the low half, or -1 (and the error flag) when fewer are held.
    int ReadWord();
    // Fills from the stream as much as fits (or at most count bytes); the number added, -1 on a
    // stream error.
    int32_t Fill(stream::istream& input);
    int32_t Fill(stream::istream& input, int32_t count);
    // Consumes count bytes; fewer held sets the error flag and reads none.
    int32_t Read(void* out, int32_t count);
    // Appends count bytes; more than fit sets the error flag and writes none.
    int32_t Write(const void* data, int32_t count);

    [[nodiscard]] int32_t GetSize() const { return m_held; }
    [[nodiscard]] int32_t GetFree() const { return Capacity - m_held; }
    [[nodiscard]] bool HasError() const { return m_error; }
    void ClearError() { m_error = false; }

private:
    bool m_error = false;
    int32_t m_write = 0;
    int32_t m_read = 0;
    int32_t m_held = 0;
    std::array<uint8_t, Capacity> m_data{};
};

} // namespace stdex
