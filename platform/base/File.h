#pragma once

#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A file over a POSIX descriptor. Read/Write/Seek throw CFileException on failure; Open reports false.
// The sharing flags are accepted and have no effect here.
class CFile
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition : UINT
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile() = default;
    // Throws CFileException when the file cannot be opened.
    CFile(const CString& path, UINT flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    [[nodiscard]] virtual bool Open(const CString& path, UINT flags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    // Throws when closing reports an error; the descriptor is gone either way.
    virtual void Close();
    // Closes without reporting anything.
    virtual void Abort();
    CString GetFilePath() const { return m_path; }
    virtual bool IsOpen() const { return m_fd >= 0; }
    int GetHandle() const { return m_fd; }

protected:
    [[noreturn]] void ThrowOsError(int errnoValue) const;

    int m_fd = -1;
    CString m_path;
};

// A file held in memory: reads from and writes into a byte buffer (it grows on writing).
class CMemFile : public CFile
{
public:
    CMemFile() = default;
    CMemFile(const void* data, std::size_t size);
    explicit CMemFile(std::vector<std::uint8_t> data)
        : m_data(std::move(data))
    {
    }

    [[nodiscard]] bool Open(const CString& path, UINT flags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_data.size(); }
    ULONGLONG GetPosition() const override { return m_position; }
    void Flush() override {}
    void Close() override;
    void Abort() override;
    bool IsOpen() const override { return m_open; }

    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    std::vector<std::uint8_t> Detach();

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0;
    bool m_open = true;
};
