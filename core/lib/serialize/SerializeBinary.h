#pragma once

#include "core/api/Serializable.h"
#include "platform/base/Image32.h"

#include <cstdint>
#include <vector>

namespace lib::serialize
{

// A block of bytes stored as one base64 attribute. An empty block writes no attribute;
// a missing or empty attribute leaves the block as it was.
class CSerializeBinary : public api::ISerializableObject
{
public:
    [[nodiscard]] bool Serialize(const char16_t* name, api::ISerialize* cursor) override;

    [[nodiscard]] const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    void SetBytes(std::vector<std::uint8_t> bytes) { m_bytes = std::move(bytes); }

protected:
    std::vector<std::uint8_t> m_bytes;
};

// A bitmap kept as bytes: Encode makes the bytes before storing, Decode the bitmap after loading.
class CSerializeBinaryImage : public CSerializeBinary
{
public:
    [[nodiscard]] bool Serialize(const char16_t* name, api::ISerialize* cursor) override;
    [[nodiscard]] virtual bool Decode() { return true; }
    [[nodiscard]] virtual bool Encode() { return true; }

    [[nodiscard]] const CImage32& GetBitmap() const { return m_bitmap; }
    void SetBitmap(CImage32 bitmap) { m_bitmap = std::move(bitmap); }

protected:
    CImage32 m_bitmap;
};

// The bitmap as the bytes of its PNG form.
class CSerializeBinaryImagePNG : public CSerializeBinaryImage
{
public:
    // The bitmap becomes the PNG of the bytes, or null when they are empty or no RGBA PNG.
    [[nodiscard]] bool Decode() override;
    // A null bitmap leaves the bytes as they are; otherwise they become exactly its PNG.
    // False when the PNG cannot be made; the bytes are then left as they were.
    [[nodiscard]] bool Encode() override;
};

} // namespace lib::serialize
