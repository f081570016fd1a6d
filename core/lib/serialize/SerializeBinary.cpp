/*
 * Turns a block of bytes into base64 attribute text and back, and builds bitmap storage on top of
 * that. When storing, Encode runs first so that the base class writes current bytes; when loading,
 * the base class fills the bytes first and Decode then makes the bitmap from them.
 */
#include "core/lib/serialize/SerializeBinary.h"

#include "core/api/Serialize.h"
#include "core/lib/gdi/Png.h"
#include "core/lib/serialize/A2TStream.h"
#include "core/lib/serialize/BinaryBuffer.h"
#include "core/lib/utils/Base64.h"
#include "platform/base/CriticalSection.h"

#include <limits>

namespace lib::serialize
{

bool CSerializeBinary::Serialize(const char16_t* name, api::ISerialize* cursor)
{
    if (!cursor)
        return false;
    if (cursor->IsStoring())
    {
        if (m_bytes.empty())
            return true;
        const std::size_t length = utils::CBase64::EncodedLength(m_bytes.size());
        // The stream takes its length as an int and gets one character more than this, so the
        // largest int is refused as well.
        if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return false;
        // The inner scope destroys the stream, which gives the buffer back to the text before the
        // text is written.
        CString text;
        {
            // One more character for the zero that ends the text.
            CA2TStream output(text, static_cast<int>(length) + 1);
            utils::CBase64Stream input(m_bytes.data(), m_bytes.size());
            (void)utils::CBase64().Encode(input, output);
        }
        return cursor->SerializeAttribute(name, text);
    }

    CString text;
    if (!cursor->SerializeAttribute(name, text) || text.IsEmpty())
        return true;
    // Room for the decoded bytes and the zero after them; the block keeps only the decoded bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(text.GetLength()) * 3 / 4 + 1);
    int decoded = 0;
    {
        CT2AStream input(text, text.GetLength());
        utils::CBase64Stream output(bytes.data(), bytes.size());
        decoded = utils::CBase64().Decode(input, output);
    }
    // Eight characters of text give 8 * 3 / 4 + 1 = 7 bytes of room, cut here to the decoded
    // count.
    bytes.resize(static_cast<std::size_t>(decoded));
    m_bytes = std::move(bytes);
    return true;
}

bool CSerializeBinaryImage::Serialize(const char16_t* name, api::ISerialize* cursor)
{
    if (!cursor)
        return false;
    if (cursor->IsStoring() && !Encode())
        return false;
    const bool result = CSerializeBinary::Serialize(name, cursor);
    // A missing attribute is no failure above, so the bitmap is then rebuilt from the bytes
    // already held.
    if (cursor->IsLoading() && !Decode())
        return false;
    return result;
}

bool CSerializeBinaryImagePNG::Decode()
{
    m_bitmap = m_bytes.empty() ? CImage32() : gdi::LoadPNGFromMemory(m_bytes.data(), m_bytes.size());
    return true;
}

bool CSerializeBinaryImagePNG::Encode()
{
    if (m_bitmap.IsNull())
        return true;
    CBinaryBuffer& buffer = CBinaryBuffer::Instance();
    // Held until the copy into m_bytes is done, because another encoder would overwrite the shared
    // buffer.
    CSingleLock lock(buffer, true);
    const std::size_t length = gdi::SavePNGToMemory(m_bitmap, buffer.GetData(), buffer.GetCapacity());
    if (length == 0)
        return false;
    m_bytes.assign(buffer.GetData(), buffer.GetData() + length);
    return true;
}

} // namespace lib::serialize
