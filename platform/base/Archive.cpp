/*
 * Moves typed values and raw bytes between callers and a CFile through one buffer, in the
 * direction fixed at construction. When storing, Write gathers bytes until they no longer fit and
 * FlushBuffer sends them on; when loading, Read empties the buffer and has FillBuffer refill it.
 * m_pos counts different things in each direction, so Read and Write throw on the wrong one before
 * touching it. Close is the last step of storing: it leaves m_file null, so the destructor has
 * nothing to write.
 */
#include "platform/base/Archive.h"

#include <algorithm>

namespace
{

// Room for the largest single value, whatever size the caller asks for.
constexpr int kMinimumBuffer = 64;

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file)
    , m_loading((mode & load) != 0)
    , m_noFlushOnDelete((mode & bNoFlushOnDelete) != 0)
    , m_buffer(static_cast<std::size_t>(std::max(bufferSize, kMinimumBuffer)))
{
}

CArchive::~CArchive()
{
    if (m_file == nullptr || m_loading || m_noFlushOnDelete)
        return;
    try
    {
        FlushBuffer();
    }
    catch (...)
    {
        // A destructor cannot report; Close is the checked way to finish a storing archive.
    }
}

CString CArchive::FileName() const
{
    return m_file ? m_file->GetFilePath() : CString();
}

void CArchive::FlushBuffer()
{
    if (m_file == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    if (m_pos == 0)
        return;
    const auto count = static_cast<UINT>(m_pos);
    // Cleared before the write, so bytes whose write throws are dropped and the destructor does
    // not send them a second time.
    m_pos = 0;
    m_file->Write(m_buffer.data(), count);
}

void CArchive::FillBuffer()
{
    if (m_file == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    const std::size_t left = m_end - m_pos;
    if (left > 0 && m_pos > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, left);
    m_pos = 0;
    m_end = left;
    m_end += m_file->Read(m_buffer.data() + left, static_cast<UINT>(m_buffer.size() - left));
}

void CArchive::Flush()
{
    if (m_file == nullptr)
        return;
    if (!m_loading)
    {
        FlushBuffer();
        m_file->Flush();
        return;
    }
    // Give the file back the bytes read ahead, so that its position is the archive's.
    if (m_end > m_pos)
        m_file->Seek(-static_cast<LONGLONG>(m_end - m_pos), CFile::current);
    m_pos = m_end = 0;
}

void CArchive::Close()
{
    if (m_file == nullptr)
        return;
    if (!m_loading)
        FlushBuffer();
    // Only detaches: the archive neither closes nor deletes the CFile.
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_file = nullptr;
    m_pos = m_end = 0;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_loading)
        AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
    auto* out = static_cast<std::uint8_t*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        // With 100 bytes left in a 4096-byte buffer and 10000 asked for, the 100 are copied first
        // and the other 9900 then bypass the buffer.
        if (m_end > m_pos)
        {
            const auto n = static_cast<UINT>(std::min<std::size_t>(m_end - m_pos, count - done));
            std::memcpy(out + done, m_buffer.data() + m_pos, n);
            m_pos += n;
            done += n;
            continue;
        }
        if (m_file == nullptr)
            AfxThrowArchiveException(CArchiveException::genericException);
        // Large reads go straight to the caller's memory.
        if (count - done >= m_buffer.size())
        {
            const UINT n = m_file->Read(out + done, count - done);
            done += n;
            if (n == 0)
                break;
            continue;
        }
        FillBuffer();
        // The buffer was empty before the refill, so m_end is what the file delivered, and 0 means
        // its end.
        if (m_end == 0)
            break;
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_loading)
        AfxThrowArchiveException(CArchiveException::readOnly, FileName());
    if (count == 0)
        return;
    if (m_buffer.size() - m_pos >= count)
    {
        std::memcpy(m_buffer.data() + m_pos, buffer, count);
        m_pos += count;
        return;
    }
    // Older bytes go out first to keep the order: with 4000 of 4096 used, 200 more do not fit, so
    // the 4000 are written and the 200 start a new buffer. A detached archive throws here, before
    // m_file is used below.
    FlushBuffer();
    if (count >= m_buffer.size())
    {
        m_file->Write(buffer, count);
        return;
    }
    std::memcpy(m_buffer.data(), buffer, count);
    m_pos = count;
}

CArchive& CArchive::operator<<(const COleDateTime& v)
{
    Put(static_cast<std::int32_t>(v.m_status));
    return Put(v.m_dt);
}

CArchive& CArchive::operator>>(bool& v)
{
    std::uint8_t byte = 0;
    Get(byte);
    v = byte != 0;
    return *this;
}

CArchive& CArchive::operator>>(COleDateTime& v)
{
    std::int32_t status = 0;
    double date = 0.0;
    // Both parts land in locals first, so data that ends early throws and leaves v as it was.
    Get(status);
    Get(date);
    v.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
    v.m_dt = date;
    return *this;
}
