#pragma once

#include <cstdint>

namespace stdex::stream
{
class istream;
class ostream;
} // namespace stdex::stream

// The "exml" scrambling of XML files: each byte has its nibbles exchanged and a key character taken
// away. It hides the text from a casual look and protects nothing.
namespace stdex::xml
{

constexpr int32_t ExmlBlockSize = 1024;
// The key that files with the "exml" extension are scrambled with.
extern const char* const ExmlKey;

// Both work in blocks of ExmlBlockSize bytes, the key position restarting with every block; the buffer
// holds at least ExmlBlockSize bytes. False for a missing stream, buffer or key, or a short write.
[[nodiscard]] bool ExmlEncode(stream::istream* input, stream::ostream* output, const char* key,
                              uint8_t* buffer);
[[nodiscard]] bool ExmlDecode(stream::istream* input, stream::ostream* output, const char* key,
                              uint8_t* buffer);

} // namespace stdex::xml
