#pragma once

#include "platform/base/String.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lib::serialize
{

// The process's text-conversion buffer for attribute values: 1 MB at first, grown to what a
// text needs up to a fixed bound. A converted text is valid until the next conversion.
// User-interface thread only: it has no lock.
class CEncodeDecodeBuffer
{
public:
    static constexpr std::size_t kInitialCapacity = 1048576;
    static constexpr std::size_t kMaxCapacity = 256u * 1048576u;

    static CEncodeDecodeBuffer& Instance();

    // UTF-8 of the text; false when it would need more than the bound.
    [[nodiscard]] bool ToUtf8(std::u16string_view text, std::string_view& utf8);
    [[nodiscard]] std::size_t GetCapacity() const { return m_buffer.capacity(); }

private:
    CEncodeDecodeBuffer();

    std::string m_buffer;
};

} // namespace lib::serialize
