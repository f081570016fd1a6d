#pragma once

#include <cstdint>

// A minimal byte-stream family. Counts are signed 32-bit; a negative result is an error code.
// Keep using-directives out of this header: the names collide with std::.
namespace stdex::stream
{

class stream
{
public:
    virtual ~stream() = default;

    virtual bool Close() = 0;
    [[nodiscard]] virtual bool HasMore() const = 0;
};

class istream : public virtual stream
{
public:
    // Copies up to count bytes without consuming them; the number copied.
    [[nodiscard]] virtual int32_t Peek(void* buffer, const int32_t& count) = 0;
    // The number of bytes read, or a negative code.
    [[nodiscard]] virtual int32_t Read(void* buffer, const int32_t& count) = 0;
};

class ostream : public virtual stream
{
public:
    // The number of bytes written, or -1.
    [[nodiscard]] virtual int32_t Write(const void* buffer, const int32_t& count) = 0;
};

class iostream : public istream, public ostream
{
};

} // namespace stdex::stream
