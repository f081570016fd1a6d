#pragma once

#include "platform/base/Exception.h"
#include "platform/base/File.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/Types.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the archive writes host order as little-endian");

// A buffered, little-endian byte stream over a CFile, in one direction. Values are copied straight
// into and out of the buffer; the file is touched once per buffer.
class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    CArchive(CFile& file, UINT mode, int bufferSize = 4096)
        : CArchive(&file, mode, bufferSize)
    {
    }
    // Flushes a storing archive that was not closed, swallowing errors: call Close to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return !m_loading; }
    bool IsLoading() const { return m_loading; }
    CFile* GetFile() const { return m_file; }

    void Flush();
    void Close();
    void Abort();

    // Returns the number of bytes read; fewer than asked only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(bool v) { return Put(static_cast<std::uint8_t>(v ? 1 : 0)); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(signed char v) { return Put(v); }
    CArchive& operator<<(unsigned char v) { return Put(v); }
    CArchive& operator<<(char16_t v) { return Put(v); }
    CArchive& operator<<(short v) { return Put(v); }
    CArchive& operator<<(unsigned short v) { return Put(v); }
    CArchive& operator<<(int v) { return Put(v); }
    CArchive& operator<<(unsigned int v) { return Put(v); }
    CArchive& operator<<(long v) { return Put(v); }
    CArchive& operator<<(unsigned long v) { return Put(v); }
    CArchive& operator<<(long long v) { return Put(v); }
    CArchive& operator<<(unsigned long long v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    // int32 status, then the double, bit for bit.
    CArchive& operator<<(const COleDateTime& v);

    // A bool reads back true for any non-zero byte.
    CArchive& operator>>(bool& v);
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(signed char& v) { return Get(v); }
    CArchive& operator>>(unsigned char& v) { return Get(v); }
    CArchive& operator>>(char16_t& v) { return Get(v); }
    CArchive& operator>>(short& v) { return Get(v); }
    CArchive& operator>>(unsigned short& v) { return Get(v); }
    CArchive& operator>>(int& v) { return Get(v); }
    CArchive& operator>>(unsigned int& v) { return Get(v); }
    CArchive& operator>>(long& v) { return Get(v); }
    CArchive& operator>>(unsigned long& v) { return Get(v); }
    CArchive& operator>>(long long& v) { return Get(v); }
    CArchive& operator>>(unsigned long long& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(COleDateTime& v);

private:
    static_assert(sizeof(long) == 8, "long is 64-bit here");

    template <class T>
    CArchive& Put(T v)
    {
        if (m_loading)
            AfxThrowArchiveException(CArchiveException::readOnly, FileName());
        if (m_buffer.size() - m_pos < sizeof(T))
            FlushBuffer();
        std::memcpy(m_buffer.data() + m_pos, &v, sizeof(T));
        m_pos += sizeof(T);
        return *this;
    }

    template <class T>
    CArchive& Get(T& v)
    {
        if (!m_loading)
            AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
        if (m_end - m_pos >= sizeof(T))
        {
            std::memcpy(&v, m_buffer.data() + m_pos, sizeof(T));
            m_pos += sizeof(T);
            return *this;
        }
        if (Read(&v, sizeof(T)) != sizeof(T))
            AfxThrowArchiveException(CArchiveException::endOfFile, FileName());
        return *this;
    }

    void FlushBuffer();
    void FillBuffer();
    CString FileName() const;

    CFile* m_file = nullptr;
    bool m_loading = false;
    bool m_noFlushOnDelete = false;
    std::vector<std::uint8_t> m_buffer;
    // Storing: m_pos bytes wait in the buffer. Loading: bytes [m_pos, m_end) are not yet read.
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
};
