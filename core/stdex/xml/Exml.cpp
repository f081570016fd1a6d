#include "core/stdex/xml/Exml.h"

#include "core/stdex/stream/Stream.h"

#include <cstring>

namespace stdex::xml
{

const char* const ExmlKey = "NDLSQVRK";

namespace
{

uint8_t SwapNibbles(uint8_t byte)
{
    return static_cast<uint8_t>(byte << 4 | byte >> 4);
}

// The key position follows the position in the 1024-byte block of the whole stream, so a stream that
// delivers a short block in the middle still lines up with the writer.
template <class Transform>
bool Run(stream::istream* input, stream::ostream* output, const char* key, uint8_t* buffer,
         Transform transform)
{
    if (input == nullptr || output == nullptr || key == nullptr || buffer == nullptr)
        return false;
    const std::size_t keyLength = std::strlen(key);
    if (keyLength == 0)
        return false;
    uint64_t position = 0;
    for (;;)
    {
        const int32_t wanted = ExmlBlockSize - static_cast<int32_t>(position % ExmlBlockSize);
        const int32_t got = input->Read(buffer, wanted);
        if (got <= 0)
            return true;
        for (int32_t i = 0; i < got; ++i, ++position)
        {
            const auto k = static_cast<uint8_t>(key[(position % ExmlBlockSize) % keyLength]);
            buffer[i] = transform(buffer[i], k);
        }
        if (output->Write(buffer, got) != got)
            return false;
    }
}

} // namespace

bool ExmlEncode(stream::istream* input, stream::ostream* output, const char* key, uint8_t* buffer)
{
    return Run(input, output, key, buffer,
               [](uint8_t byte, uint8_t k) { return static_cast<uint8_t>(SwapNibbles(byte) - k); });
}

bool ExmlDecode(stream::istream* input, stream::ostream* output, const char* key, uint8_t* buffer)
{
    return Run(input, output, key, buffer,
               [](uint8_t byte, uint8_t k) { return SwapNibbles(static_cast<uint8_t>(byte + k)); });
}

} // namespace stdex::xml
