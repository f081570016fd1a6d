#pragma once

#include "core/stdex/stream/Stream.h"

#include "platform/base/File.h"
#include "platform/base/String.h"

#include <cstdint>
#include <memory>

namespace stdex::stream
{

// The base of the file streams.
class fstreambase
{
public:
    virtual ~fstreambase() = default;
};

// A byte stream over a CFile that it creates in Open.
class mfcfilestream : public fstreambase, public iostream
{
public:
    // Open flags.
    static constexpr uint32_t FlagCreate = 0x01;
    static constexpr uint32_t FlagCreateAlways = 0x02;
    static constexpr uint32_t FlagRetryCreate = 0x08;
    static constexpr uint32_t FlagWrite = 0x20;

    mfcfilestream();
    ~mfcfilestream() override;

    bool Close() override;
    [[nodiscard]] bool HasMore() const override { return true; }
    [[nodiscard]] int32_t Peek(void*, const int32_t&) override { return 0; }
    [[nodiscard]] int32_t Read(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Write(const void* buffer, const int32_t& count) override;

    [[nodiscard]] virtual int64_t GetPosition() const { return 0; }
    [[nodiscard]] virtual int64_t GetLength() const;
    [[nodiscard]] virtual bool IsOpen() const;
    // Refused once the stream has a file, even when that first open failed.
    [[nodiscard]] virtual bool Open(const CString& path, uint32_t flags);
    virtual bool SeekToBegin();
    virtual bool SeekToEnd();
    virtual bool Seek(int64_t offset, uint32_t origin);

private:
    std::unique_ptr<CFile> m_file;
};

} // namespace stdex::stream
