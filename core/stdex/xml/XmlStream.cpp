/*
 * Passes byte calls on to the one stream given at construction and turns text into UTF-8 on its
 * way out. The object is either a reader or a writer, and the pointer of the other side stays
 * null. Without its stream Peek gives 0, while Read and Write give -1.
 */
#include "core/stdex/xml/XmlStream.h"

#include <limits>
#include <string>

namespace stdex::xml
{

xmlstream::xmlstream(::stdex::stream::istream& input)
    : m_mode(ModeRead)
    , m_input(&input)
{
}

xmlstream::xmlstream(::stdex::stream::ostream& output)
    : m_mode(ModeWrite)
    , m_output(&output)
{
}

bool xmlstream::Close()
{
    return true;
}

bool xmlstream::HasMore() const
{
    return m_input != nullptr && m_input->HasMore();
}

int32_t xmlstream::Peek(void* buffer, const int32_t& count)
{
    return m_input != nullptr ? m_input->Peek(buffer, count) : 0;
}

int32_t xmlstream::Read(void* buffer, const int32_t& count)
{
    return m_input != nullptr ? m_input->Read(buffer, count) : -1;
}

int32_t xmlstream::Write(const void* buffer, const int32_t& count)
{
    if (m_output == nullptr)
        return -1;
    const int32_t written = m_output->Write(buffer, count);
    // The mark is not cleared by later writes that succeed, so a caller may ignore single results
    // and ask Failed once at the end.
    if (written != count)
        m_failed = true;
    return written;
}

bool xmlstream::WriteText(const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    {
        m_failed = true;
        return false;
    }
    const auto count = static_cast<int32_t>(utf8.size());
    return count == 0 || Write(utf8.data(), count) == count;
}

bool xmlstream::WriteIndent()
{
    return WriteText(CString(u' ', m_depth * 2));
}

} // namespace stdex::xml
