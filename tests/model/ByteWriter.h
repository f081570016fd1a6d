#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

// Composes project-file bytes from the format's tables, independently of the archive code: every value is
// written byte by byte, least significant first.
class CByteWriter
{
public:
    CByteWriter& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    CByteWriter& I64(int64_t v) { return Le(static_cast<uint64_t>(v), 8); }
    CByteWriter& F64(double v) { return Le(std::bit_cast<uint64_t>(v), 8); }
    // int32 count of UTF-16 units, then the units.
    CByteWriter& Str(std::u16string_view text)
    {
        I32(static_cast<int32_t>(text.size()));
        for (char16_t unit : text)
            Le(unit, 2);
        return *this;
    }
    // int32 status, then the double date.
    CByteWriter& Stamp(double date, int32_t status = 0) { return I32(status).F64(date); }

    // The base part of a node record: name, description, slot, child count.
    CByteWriter& Node(std::u16string_view name, int32_t slot, int32_t children,
                      std::u16string_view description = {})
    {
        return Str(name).Str(description).I32(slot).I32(children);
    }
    CByteWriter& VibPoint(double date, double a, double v, double d)
    {
        return Stamp(date).F64(a).F64(v).F64(d);
    }
    CByteWriter& TempPoint(double date, double t) { return Stamp(date).F64(t); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    CByteWriter& Le(uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }

    std::vector<uint8_t> m_bytes;
};
