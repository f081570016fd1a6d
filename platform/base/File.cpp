/*
 * Implements files over a POSIX descriptor, and a memory-backed variant with the same interface.
 * Open translates the flags and stores the descriptor only once everything has succeeded, so m_fd
 * below 0 means closed, and Read, Write and Seek check it first. Read and Write loop until the
 * whole count is done, hiding short transfers and interrupted calls. CMemFile never uses the
 * descriptor; it keeps its own bytes, position and open flag.
 */
#include "platform/base/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// modeRead is 0, so the mask is 3 and reading is recognised by the absence of both other bits.
constexpr UINT kAccessMask = CFile::modeRead | CFile::modeWrite | CFile::modeReadWrite;

} // namespace

CFile::CFile(const CString& path, UINT flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    Abort();
}

bool CFile::Open(const CString& path, UINT flags, CFileException* error)
{
    // A second Open is refused, since overwriting m_fd would leak the descriptor already held.
    if (IsOpen())
    {
        if (error)
            *error = CFileException(CFileException::genericException, EBUSY, path);
        return false;
    }
    // Set whether or not modeNoInherit is given, so programs started with exec do not inherit the
    // descriptor.
    int oflags = O_CLOEXEC;
    switch (flags & kAccessMask)
    {
    case modeWrite:
        oflags |= O_WRONLY;
        break;
    case modeReadWrite:
        oflags |= O_RDWR;
        break;
    default:
        oflags |= O_RDONLY;
        break;
    }
    // modeNoTruncate matters only together with modeCreate: the pair keeps an existing file's
    // contents, while modeCreate alone empties it.
    if (flags & modeCreate)
    {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    const std::string native = path.ToUtf8();
    int fd = -1;
    do
    {
        fd = ::open(native.c_str(), oflags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        // Saved at once, because later calls may change errno.
        const int e = errno;
        if (error)
            *error = CFileException(CFileException::OsErrorToCause(e), e, path);
        return false;
    }
    struct stat st
    {
    };
    // POSIX lets a folder be opened for reading, so it is turned away here instead of failing at
    // the first Read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, path);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void CFile::ThrowOsError(int errnoValue) const
{
    throw CFileException(CFileException::OsErrorToCause(errnoValue), errnoValue, m_path);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    auto* out = static_cast<std::uint8_t*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        const ssize_t n = ::read(m_fd, out + done, std::min<std::size_t>(count - done, SSIZE_MAX));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowOsError(errno);
        // Zero bytes means end of file, the one case where the result is less than count.
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        const ssize_t n = ::write(m_fd, in + done, std::min<std::size_t>(count - done, SSIZE_MAX));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowOsError(errno);
        // A write that makes no progress is reported as a full disk; otherwise the loop would
        // never end.
        if (n == 0)
            ThrowOsError(ENOSPC);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    // A value of from other than current or end counts from the beginning.
    const int whence = from == end ? SEEK_END : from == current ? SEEK_CUR : SEEK_SET;
    const off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (r < 0)
        throw CFileException(CFileException::badSeek, errno, m_path);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        throw CFileException(CFileException::invalidFile, errno, m_path);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t r = m_fd < 0 ? -1 : ::lseek(m_fd, 0, SEEK_CUR);
    if (r < 0)
        throw CFileException(CFileException::invalidFile, errno, m_path);
    return static_cast<ULONGLONG>(r);
}

void CFile::Flush()
{
    // Writes go straight to the descriptor; nothing is held back in this object.
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Forgotten before the close, so that even when this throws, the destructor does not close the
    // same number again, which may by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

// --- CMemFile -----------------------------------------------------------------------------------

CMemFile::CMemFile(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes && size > 0)
        m_data.assign(bytes, bytes + size);
}

// There is no path to open: a CMemFile is open from construction, and this fails without changing
// that.
bool CMemFile::Open(const CString& path, UINT, CFileException* error)
{
    if (error)
        *error = CFileException(CFileException::genericException, EINVAL, path);
    return false;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (!m_open)
        throw CFileException(CFileException::invalidFile, EBADF);
    // Seek may leave the position past the end; nothing is available there, and the subtraction
    // must not wrap.
    const std::size_t available = m_data.size() > m_position ? m_data.size() - m_position : 0;
    const auto n = static_cast<UINT>(std::min<std::size_t>(count, available));
    if (n > 0)
        std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (!m_open)
        throw CFileException(CFileException::invalidFile, EBADF);
    if (count == 0)
        return;
    // The resize fills a gap with zeros: with 10 bytes held and the position at 15, writing 4
    // grows the data to 19 and bytes 10 to 14 become 0.
    if (m_data.size() < m_position + count)
        m_data.resize(m_position + count);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const long long base = from == end       ? static_cast<long long>(m_data.size())
                           : from == current ? static_cast<long long>(m_position)
                                             : 0;
    // Refuses a target below 0 or beyond LLONG_MAX without computing the sum, which could
    // overflow. From a base of 100, an offset of -100 is accepted and -101 is not.
    if (offset < -base || offset > LLONG_MAX - base)
        throw CFileException(CFileException::badSeek, EINVAL);
    m_position = static_cast<std::size_t>(base + offset);
    return m_position;
}

void CMemFile::Close()
{
    // The bytes are kept, so GetData and Detach still work after closing.
    m_open = false;
}

void CMemFile::Abort()
{
    m_open = false;
}

std::vector<std::uint8_t> CMemFile::Detach()
{
    std::vector<std::uint8_t> data = std::move(m_data);
    // A moved-from vector has no promised contents; clearing it leaves the file definitely empty,
    // to match the position of 0.
    m_data.clear();
    m_position = 0;
    return data;
}
