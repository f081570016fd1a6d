/*
 * Moves one object between memory and an XML file by way of an in-memory tinyxml2 document.
 * Loading reads the whole file, parses it and gives the object a loading cursor on the root
 * element; saving lets the object build the document through a storing cursor, prints it to memory
 * and writes that text out. Either direction needs the object to be set first and starts by
 * clearing the shared document.
 */
#include "core/lib/serialize/TinyXML2Serializer.h"

#include "platform/base/SafeFileWriter.h"

#include <cstdio>
#include <memory>
#include <string>

namespace lib::serialize
{

namespace
{

struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ReadWholeFile(const CString& path, std::string& content)
{
    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.ToUtf8().c_str(), "rb"));
    if (!file)
        return false;
    content.clear();
    char chunk[65536];
    for (;;)
    {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        // Tested before the append, so the content never grows past the limit; a file of exactly
        // kMaxFileBytes still passes.
        if (content.size() + got > CTinyXML2Serializer::kMaxFileBytes)
            return false;
        content.append(chunk, got);
        // A short chunk means end of file or a read error, and ferror tells them apart. A file of
        // exactly 65536 bytes takes a second read that returns 0.
        if (got < sizeof chunk)
            return std::ferror(file.get()) == 0;
    }
}

} // namespace

CTinyXML2Serializer::CTinyXML2Serializer()
    : CImplBaseFileSerialize<CTinyXML2Serialize>(&m_xml, kModeNone)
{
}

bool CTinyXML2Serializer::LoadFile(const CString& path)
{
    if (!m_object)
        return false;
    m_xml.Clear();
    std::string content;
    if (!ReadWholeFile(path, content))
        return false;
    if (m_xml.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS)
        return false;
    CTinyXML2Serialize cursor(&m_xml, kModeLoading, m_xml.FirstChildElement());
    return m_object->Serialize(&cursor);
}

int CTinyXML2Serializer::SaveFile(const CString& path)
{
    if (!m_object)
        return -1;
    m_xml.Clear();
    CTinyXML2Serialize cursor(&m_xml, kModeStoring);
    if (!m_object->Serialize(&cursor))
        return -1;

    // tinyxml2's own file writing does not notice a full disk: print to memory and write checked.
    tinyxml2::XMLPrinter printer(nullptr, false);
    m_xml.Print(&printer);
    // CStrSize counts the terminating null: a text of 10 bytes reports 11, and 10 are written.
    const std::size_t size = printer.CStrSize() > 0 ? static_cast<std::size_t>(printer.CStrSize() - 1) : 0;

    platform::CSafeFileWriter writer;
    if (!writer.Open(path) || !writer.Write(printer.CStr(), size) || !writer.Commit())
        return -1;
    return 0;
}

} // namespace lib::serialize
