#pragma once

#include "core/stdex/xml/ISerialize.h"
#include "platform/base/String.h"

namespace stdex::stream
{
class istream;
class ostream;
} // namespace stdex::stream

namespace stdex::xml
{

// An object with an XML form that also loads and saves itself as a whole file or stream, plain
// or, for files whose extension is "exml", scrambled with a built-in key. A class without a
// form of its own keeps the base Serialize, which succeeds and reads or writes nothing.
class CSerializable : public ISerialize
{
public:
    int Serialize(CSerialize* /*cursor*/) override { return 1; }

    ~CSerializable() override = default;
    [[nodiscard]] virtual bool LoadFileInto(const CString& path, ISerialize* target);
    [[nodiscard]] virtual bool LoadFile(const CString& path);
    [[nodiscard]] virtual bool SaveToStreamFrom(stream::ostream& output, ISerialize* source);
    [[nodiscard]] virtual bool SaveToStream(stream::ostream& output);
    [[nodiscard]] virtual bool SaveFileFrom(const CString& path, ISerialize* source);
    [[nodiscard]] virtual bool SaveFile(const CString& path);
    [[nodiscard]] virtual bool LoadEncodedFile(const CString& path, const char* key);
    [[nodiscard]] virtual bool SaveEncodedFile(const CString& path, const char* key);
    [[nodiscard]] virtual bool LoadFromStreamInto(stream::istream& input, ISerialize* target);
    [[nodiscard]] virtual bool LoadFromStream(stream::istream& input);

    // The path of the last successful load.
    [[nodiscard]] const CString& GetPath() const { return m_path; }

protected:
    CString m_path;
};

} // namespace stdex::xml
