/*
 * Carries an object between its XML form and a file or stream by way of a temporary xmldocument.
 * Loading parses the whole document before the target reads from it through a loading cursor;
 * saving fills the document through a storing cursor and writes it only if the object reported
 * success. Encoded files pass through a memory stream on the way in and out. The calls that name
 * no other object pass this one to the same code.
 */
#include "core/stdex/xml/Serializable.h"

#include "core/lib/utils/FileTools.h"
#include "core/stdex/stream/MemStream.h"
#include "core/stdex/stream/MfcFileStream.h"
#include "core/stdex/xml/Exml.h"
#include "core/stdex/xml/Serialize.h"
#include "core/stdex/xml/XmlDocument.h"

#include "platform/base/SafeFileWriter.h"

#include <array>

namespace stdex::xml
{

namespace
{

constexpr uint32_t kOpenRead = 0x14;

// The extension alone decides, not the content, so LoadFileInto parses a scrambled file under
// another extension as plain XML.
bool IsEncodedPath(const CString& path)
{
    return lib::utils::CFileTools().GetFileExtension(path) == u"exml";
}

// An output stream that replaces a file only when committed after a complete write.
class CReplacingFileStream : public stream::ostream
{
public:
    [[nodiscard]] bool Open(const CString& path) { return m_writer.Open(path); }
    [[nodiscard]] bool Commit() { return m_writer.Commit(); }

    bool Close() override { return true; }
    [[nodiscard]] bool HasMore() const override { return true; }
    [[nodiscard]] int32_t Write(const void* buffer, const int32_t& count) override
    {
        // Checked before the cast below, which would turn a negative count into a huge size.
        if (buffer == nullptr || count < 0)
            return -1;
        // All or nothing: ExmlEncode takes a result other than the full count as a failed write.
        return m_writer.Write(buffer, static_cast<std::size_t>(count)) ? count : -1;
    }

private:
    platform::CSafeFileWriter m_writer;
};

// viaLoad picks the virtual the target sees: files go through Load, streams straight to Serialize.
// The two differ only for a class that overrides Load. Nothing here undoes what the target read
// before it failed.
bool LoadInto(stream::istream& input, ISerialize& target, bool viaLoad)
{
    xmldocument document;
    if (!document.Load(input))
        return false;
    CSerialize cursor(CSerialize::ModeLoading, &document);
    return (viaLoad ? target.Load(&cursor) : target.Serialize(&cursor)) != 0;
}

bool LoadEncodedInto(const CString& path, const char* key, ISerialize& target)
{
    stream::mfcfilestream file;
    if (!file.Open(path, kOpenRead))
        return false;
    stream::memstream plain;
    std::array<uint8_t, ExmlBlockSize> buffer{};
    if (!ExmlDecode(&file, &plain, key, buffer.data()))
        return false;
    return LoadInto(plain, target, true);
}

// Writes the document only when the object's form succeeded.
bool StoreFrom(ISerialize& source, xmldocument& document, bool viaSave)
{
    // Only plain files are saved with viaSave set; streams and encoded files call Serialize
    // directly, so an override of Save takes no part there.
    CSerialize cursor(CSerialize::ModeStoring, &document);
    return (viaSave ? source.Save(&cursor) : source.Serialize(&cursor)) != 0;
}

bool SaveEncodedFrom(const CString& path, const char* key, ISerialize& source)
{
    xmldocument document;
    if (!StoreFrom(source, document, false))
        return false;
    stream::memstream plain;
    if (!document.Save(plain))
        return false;
    CReplacingFileStream file;
    std::array<uint8_t, ExmlBlockSize> buffer{};
    // The order matters: Commit runs only after the last block is written, so a failed Open or
    // ExmlEncode returns without replacing the file.
    return file.Open(path) && ExmlEncode(&plain, &file, key, buffer.data()) && file.Commit();
}

} // namespace

bool CSerializable::LoadFileInto(const CString& path, ISerialize* target)
{
    if (target == nullptr)
        return false;
    if (IsEncodedPath(path))
    {
        if (!LoadEncodedInto(path, ExmlKey, *target))
            return false;
        // Set only once the target has loaded, so a failed load keeps the earlier path. The path
        // is kept in this object even when the target is another one.
        m_path = path;
        return true;
    }
    xmldocument document;
    if (!document.LoadFile(path))
        return false;
    CSerialize cursor(CSerialize::ModeLoading, &document);
    if (target->Load(&cursor) == 0)
        return false;
    m_path = path;
    return true;
}

bool CSerializable::LoadFile(const CString& path)
{
    return LoadFileInto(path, this);
}

bool CSerializable::SaveToStreamFrom(stream::ostream& output, ISerialize* source)
{
    xmldocument document;
    if (source == nullptr || !StoreFrom(*source, document, false))
        return false;
    return document.Save(output);
}

bool CSerializable::SaveToStream(stream::ostream& output)
{
    return SaveToStreamFrom(output, this);
}

bool CSerializable::SaveFileFrom(const CString& path, ISerialize* source)
{
    if (source == nullptr)
        return false;
    if (IsEncodedPath(path))
        return SaveEncodedFrom(path, ExmlKey, *source);
    xmldocument document;
    return StoreFrom(*source, document, true) && document.SaveFile(path);
}

bool CSerializable::SaveFile(const CString& path)
{
    return SaveFileFrom(path, this);
}

// Uses the caller's key and does not look at the extension. A null or empty key makes ExmlDecode,
// and so the load, fail.
bool CSerializable::LoadEncodedFile(const CString& path, const char* key)
{
    if (!LoadEncodedInto(path, key, *this))
        return false;
    m_path = path;
    return true;
}

bool CSerializable::SaveEncodedFile(const CString& path, const char* key)
{
    // Saving leaves m_path alone; it still names the file last loaded.
    return SaveEncodedFrom(path, key, *this);
}

bool CSerializable::LoadFromStreamInto(stream::istream& input, ISerialize* target)
{
    return target != nullptr && LoadInto(input, *target, false);
}

bool CSerializable::LoadFromStream(stream::istream& input)
{
    return LoadFromStreamInto(input, this);
}

} // namespace stdex::xml
