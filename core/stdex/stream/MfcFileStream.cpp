/*
 * Wraps a CFile as a byte stream and turns its exceptions into return values. Open must come
 * first; until it succeeds, the other operations report failure or a length of 0. The file object
 * is made once and kept after Close, so one stream serves a single successful Open and cannot be
 * opened again.
 */
#include "core/stdex/stream/MfcFileStream.h"

#include "platform/base/Exception.h"

namespace stdex::stream
{

mfcfilestream::mfcfilestream() = default;

mfcfilestream::~mfcfilestream()
{
    // In MFC, Abort closes the file without throwing, which suits a destructor.
    if (m_file && m_file->IsOpen())
        m_file->Abort();
}

bool mfcfilestream::Open(const CString& path, uint32_t flags)
{
    if (m_file)
        return false;
    m_file = std::make_unique<CFile>();
    // The file is opened for writing or for reading, not for both.
    UINT mode = CFile::typeBinary | ((flags & FlagWrite) != 0 ? CFile::modeWrite : CFile::modeRead);
    // Both create flags have the same effect here: a missing file is created and an existing one
    // is truncated.
    if ((flags & (FlagCreate | FlagCreateAlways)) != 0)
        mode |= CFile::modeCreate;
    CFileException error;
    // The cause stored in error decides below whether a retry is allowed.
    if (m_file->Open(path, mode, &error))
        return true;
    // The retry creates only a file that is missing, and never truncates one that exists.
    if ((flags & FlagRetryCreate) == 0 || error.m_cause != CFileException::fileNotFound)
        return false;
    return m_file->Open(path, mode | CFile::modeCreate | CFile::modeNoTruncate);
}

bool mfcfilestream::Close()
{
    // False means only that no file was open; an exception while closing does not change the
    // answer.
    if (!IsOpen())
        return false;
    try
    {
        m_file->Close();
    }
    catch (const CException&)
    {
    }
    return true;
}

int32_t mfcfilestream::Read(void* buffer, const int32_t& count)
{
    if (!IsOpen() || buffer == nullptr || count < 0)
        return -1;
    try
    {
        // At the end of the file this gives fewer bytes than asked, down to 0, while -1 is kept
        // for failures.
        return static_cast<int32_t>(m_file->Read(buffer, static_cast<UINT>(count)));
    }
    catch (const CException&)
    {
        return -1;
    }
}

int32_t mfcfilestream::Write(const void* buffer, const int32_t& count)
{
    if (!IsOpen() || buffer == nullptr || count < 0)
        return -1;
    try
    {
        m_file->Write(buffer, static_cast<UINT>(count));
        return count;
    }
    catch (const CException&)
    {
        return -1;
    }
}

int64_t mfcfilestream::GetLength() const
{
    if (!IsOpen())
        return 0;
    try
    {
        return static_cast<int64_t>(m_file->GetLength());
    }
    catch (const CException&)
    {
        return 0;
    }
}

bool mfcfilestream::IsOpen() const
{
    return m_file && m_file->IsOpen();
}

bool mfcfilestream::SeekToBegin()
{
    return Seek(0, CFile::begin);
}

bool mfcfilestream::SeekToEnd()
{
    return Seek(0, CFile::end);
}

bool mfcfilestream::Seek(int64_t offset, uint32_t origin)
{
    if (!IsOpen())
        return false;
    try
    {
        m_file->Seek(offset, origin);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

} // namespace stdex::stream
