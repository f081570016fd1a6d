/*
 * Replaces or creates a file through a hidden temporary file beside the target. Open creates it,
 * Write or GetFile fills it, and Commit or CommitNew syncs it and then gives it the target's name.
 * Each of these paths ends in Discard, which also clears the target, the write limit and the
 * failure flag, so one writer can serve several files in turn. A process-wide test limit, -1 when
 * off, is picked up by Open.
 */
#include "platform/base/SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

std::atomic<long long>& TestLimit()
{
    static std::atomic<long long> limit{-1};
    return limit;
}

// Reads the octal number after "Umask:" in the process status. Without such a line, or when the
// file cannot be opened, 022 is assumed.
mode_t CurrentUmask()
{
    // Read rather than set-and-restore, which would race with other threads creating files.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// Syncing the file alone does not make its new name durable; the folder entry needs its own fsync.
// Failures are ignored because the target is already in place by then.
void SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "a.cfg" gives ".", "/a.cfg" gives "/" and "/data/a.cfg" gives "/data".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The temporary file; a write past the test limit, or after any failure, fails as "disk full".
class CSafeFileWriter::CTempFile : public CFile
{
public:
    bool Create(const CString& target)
    {
        std::string name = target.ToUtf8();
        const std::size_t slash = name.rfind('/');
        // "/data/a.cfg" becomes "/data/.a.cfg.XXXXXX", and mkostemp fills in the six X's. Staying
        // in the same folder matters because rename and link do not work across file systems.
        name.insert(slash == std::string::npos ? 0 : slash + 1, ".");
        name += ".XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st
        {
        };
        // mkostemp creates the file with mode 0600. It takes over the mode of an existing target,
        // or else what a newly created file would get: 0644 under umask 022.
        const std::string native = target.ToUtf8();
        const mode_t mode =
            ::stat(native.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
        ::fchmod(fd, mode);
        m_fd = fd;
        m_path = target;
        m_temp = std::move(name);
        m_written = 0;
        m_failed = false;
        return true;
    }

    void Write(const void* buffer, UINT count) override
    {
        if (m_failed)
            throw CFileException(CFileException::diskFull, ENOSPC, m_path);
        try
        {
            // With a limit of 10 and 8 bytes written, a write of 5 stores 2 bytes and then throws,
            // as a disk that fills up midway would.
            if (m_limit >= 0 && m_written + count > static_cast<unsigned long long>(m_limit))
            {
                const auto room = static_cast<UINT>(static_cast<unsigned long long>(m_limit) - m_written);
                CFile::Write(buffer, room);
                m_written += room;
                throw CFileException(CFileException::diskFull, ENOSPC, m_path);
            }
            CFile::Write(buffer, count);
            m_written += count;
        }
        catch (...)
        {
            // The flag stays set until Discard, so Finish refuses a partial file even when the
            // caller swallowed the exception.
            m_failed = true;
            throw;
        }
    }

    void Remove()
    {
        Abort();
        if (!m_temp.empty())
            ::unlink(m_temp.c_str());
        m_temp.clear();
    }

    // Flush, sync and close; false on any failure.
    bool Finish()
    {
        if (m_failed || m_fd < 0)
            return false;
        // The data must be on disk before the rename; otherwise a crash could leave the target's
        // name on incomplete contents.
        if (::fsync(m_fd) != 0)
            return false;
        try
        {
            Close();
        }
        catch (const CFileException&)
        {
            return false;
        }
        return true;
    }

    std::string m_temp;
    unsigned long long m_written = 0;
    long long m_limit = -1;
    bool m_failed = false;
};

CSafeFileWriter::CSafeFileWriter()
    : m_file(std::make_unique<CTempFile>())
{
}

CSafeFileWriter::~CSafeFileWriter()
{
    Discard();
}

bool CSafeFileWriter::Open(const CString& target)
{
    Discard();
    if (target.IsEmpty())
        return false;
    // Read after Discard, which resets the writer's own limit to -1.
    const long long limit = TestLimit().load();
    if (limit >= 0)
        m_file->m_limit = limit;
    if (!m_file->Create(target))
        return false;
    m_target = target;
    return true;
}

bool CSafeFileWriter::IsOpen() const
{
    return m_file->IsOpen();
}

CFile& CSafeFileWriter::GetFile()
{
    return *m_file;
}

bool CSafeFileWriter::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    try
    {
        while (size > 0)
        {
            // A CFile write counts in UINT, so larger sizes go in pieces of at most 2147483647
            // bytes; 5000000000 bytes take three.
            const auto chunk = static_cast<UINT>(std::min<std::size_t>(size, UINT_MAX / 2));
            m_file->Write(bytes, chunk);
            bytes += chunk;
            size -= chunk;
        }
    }
    catch (const CFileException&)
    {
        return false;
    }
    return true;
}

bool CSafeFileWriter::Commit()
{
    if (!m_file->Finish())
    {
        Discard();
        return false;
    }
    const std::string target = m_target.ToUtf8();
    if (::rename(m_file->m_temp.c_str(), target.c_str()) != 0)
    {
        Discard();
        return false;
    }
    // The rename has used up the temporary name. Clearing it keeps Discard from unlinking a path
    // that is no longer this writer's.
    m_file->m_temp.clear();
    SyncFolderOf(target);
    Discard();
    return true;
}

bool CSafeFileWriter::CommitNew()
{
    if (!m_file->Finish())
    {
        Discard();
        return false;
    }
    const std::string target = m_target.ToUtf8();
    // A hard link fails when the name exists, so an existing file is never replaced.
    if (::link(m_file->m_temp.c_str(), target.c_str()) != 0)
    {
        Discard();
        return false;
    }
    SyncFolderOf(target);
    // After the link both names lead to the same file; Discard removes the temporary one and the
    // target remains.
    Discard();
    return true;
}

void CSafeFileWriter::Discard()
{
    m_file->Remove();
    m_file->m_limit = -1;
    m_file->m_failed = false;
    m_target.Empty();
}

CString CSafeFileWriter::GetTempPath() const
{
    return CString::FromUtf8(m_file->m_temp);
}

void CSafeFileWriter::SetWriteLimit(std::optional<std::uint64_t> bytes)
{
    // Capped at LLONG_MAX so that a huge limit does not turn negative, which would mean no limit.
    m_file->m_limit = bytes ? static_cast<long long>(std::min<std::uint64_t>(*bytes, LLONG_MAX)) : -1;
}

CSafeFileWriter::CTestWriteLimit::CTestWriteLimit(std::uint64_t bytes)
{
    TestLimit().store(static_cast<long long>(std::min<std::uint64_t>(bytes, LLONG_MAX)));
}

CSafeFileWriter::CTestWriteLimit::~CTestWriteLimit()
{
    TestLimit().store(-1);
}

} // namespace platform
