#pragma once

#include "core/stdex/stream/Stream.h"
#include "platform/base/String.h"

namespace lib::serialize
{

// A byte stream over the buffer of a CString, taken for a given length in characters. Each byte
// written becomes one character while the position is inside the length; each byte read is one
// character, and a character outside ASCII reads as 0xFF (so no text decoder mistakes it for a
// letter). Close, or the destructor, gives the buffer back: the string ends at its first zero.
class CA2TStream : public stdex::stream::iostream
{
public:
    CA2TStream(CString& string, int length);
    ~CA2TStream() override;
    CA2TStream(const CA2TStream&) = delete;
    CA2TStream& operator=(const CA2TStream&) = delete;

    bool Close() override;
    [[nodiscard]] bool HasMore() const override { return m_buffer != nullptr; }
    [[nodiscard]] int32_t Peek(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Read(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Write(const void* buffer, const int32_t& count) override;

private:
    [[nodiscard]] int32_t Available(int32_t count) const;

    CString& m_string;
    char16_t* m_buffer;
    int32_t m_length;
    int32_t m_position = 0;
};

// The same stream; the program reads base64 text through this one.
class CT2AStream : public CA2TStream
{
public:
    using CA2TStream::CA2TStream;
};

} // namespace lib::serialize
