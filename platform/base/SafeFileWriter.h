#pragma once

#include "platform/base/File.h"
#include "platform/base/String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform
{

// Writes a file that replaces another: the bytes go to a temporary file in the target's folder, which
// is renamed over the target only by a Commit after a complete, checked write. Without Commit the
// temporary file is removed and the target stays as it was.
class CSafeFileWriter
{
public:
    CSafeFileWriter();
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    [[nodiscard]] bool Open(const CString& target);
    bool IsOpen() const;
    // The temporary file, for a CArchive; its Write throws CFileException on failure. Close the
    // archive before Commit, or its buffered bytes are missing from the file.
    CFile& GetFile();
    [[nodiscard]] bool Write(const void* data, std::size_t size);
    // Flushes, syncs, closes and renames; false after any failed write or step.
    [[nodiscard]] bool Commit();
    // As Commit, but fails (leaving the existing file alone) when the target exists.
    [[nodiscard]] bool CommitNew();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const CString& GetTargetPath() const { return m_target; }
    CString GetTempPath() const;

    // Test seam: writes beyond this many bytes fail as "disk full". Set it after Open.
    void SetWriteLimit(std::optional<std::uint64_t> bytes);

    // Test seam for writers made inside other code: the limit applies to every writer opened while
    // the guard lives.
    class CTestWriteLimit
    {
    public:
        explicit CTestWriteLimit(std::uint64_t bytes);
        ~CTestWriteLimit();
        CTestWriteLimit(const CTestWriteLimit&) = delete;
        CTestWriteLimit& operator=(const CTestWriteLimit&) = delete;
    };

private:
    class CTempFile;
    std::unique_ptr<CTempFile> m_file;
    CString m_target;
};

} // namespace platform
