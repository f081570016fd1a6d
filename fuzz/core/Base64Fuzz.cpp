/*
 * Fuzzes the Base64 codec by round trip, trapping on a broken expectation so that the fuzzer
 * records a crash. Bytes go through DecodeBytes, Encode and DecodeBytes again. The UTF-16 pass
 * that follows starts afresh from the raw input and checks only the decoded length.
 */
#include "core/lib/serialize/A2TStream.h"
#include "core/lib/utils/Base64.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

std::vector<uint8_t> DecodeBytes(const void* text, size_t size)
{
    // Four characters carry three bytes, so 8 characters need at most 6 and get 7; the spare byte
    // lets a result that reaches the buffer size count as an error.
    std::vector<uint8_t> bytes(size * 3 / 4 + 1);
    lib::utils::CBase64Stream input(text, size);
    lib::utils::CBase64Stream output(bytes.data(), bytes.size());
    const int decoded = lib::utils::CBase64().Decode(input, output);
    if (decoded < 0 || static_cast<size_t>(decoded) >= bytes.size())
        __builtin_trap();
    bytes.resize(static_cast<size_t>(decoded));
    return bytes;
}

} // namespace

// Decodes any text, as bytes and as UTF-16 units; what decodes must encode and decode again alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes = DecodeBytes(data, size);

    std::vector<char> text(lib::utils::CBase64::EncodedLength(bytes.size()) + 1);
    lib::utils::CBase64Stream input(bytes.data(), bytes.size());
    lib::utils::CBase64Stream output(text.data(), text.size());
    (void)lib::utils::CBase64().Encode(input, output);
    if (output.GetPosition() != text.size() || text.back() != '\0')
        __builtin_trap();
    // Leaves out the terminating NUL.
    if (DecodeBytes(text.data(), text.size() - 1) != bytes)
        __builtin_trap();

    CString wide;
    // Units are built low byte first, and an odd last byte is dropped.
    for (size_t i = 0; i + 1 < size; i += 2)
        wide += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    std::vector<uint8_t> fromWide(static_cast<size_t>(wide.GetLength()) * 3 / 4 + 1);
    lib::serialize::CT2AStream wideInput(wide, wide.GetLength());
    lib::utils::CBase64Stream wideOutput(fromWide.data(), fromWide.size());
    if (lib::utils::CBase64().Decode(wideInput, wideOutput) >= static_cast<int>(fromWide.size()))
        __builtin_trap();
    return 0;
}
