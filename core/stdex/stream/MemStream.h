#pragma once

#include "core/stdex/stream/Stream.h"

#include <cstdint>
#include <vector>

namespace stdex::stream
{

// A growable in-memory stream: writes append, reads take from the front.
class memstream : public iostream
{
public:
    static constexpr int32_t InitialCapacity = 25600;
    static constexpr int32_t GrowthStep = 5120;

    static constexpr int32_t ErrorNullBuffer = -1;
    static constexpr int32_t ErrorEmpty = -3;

    memstream();
    ~memstream() override;

    bool Close() override { return true; }
    [[nodiscard]] bool HasMore() const override { return m_held > 0; }
    [[nodiscard]] int32_t Peek(void*, const int32_t&) override { return 0; }
    [[nodiscard]] int32_t Read(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Write(const void* buffer, const int32_t& count) override;
    // Releases the data; the stream is empty afterwards.
    virtual bool Free();

    [[nodiscard]] int32_t GetCapacity() const { return static_cast<int32_t>(m_data.size()); }
    [[nodiscard]] int32_t GetSize() const { return m_held; }
    // The bytes held, followed by a zero byte when anything was written.
    [[nodiscard]] const uint8_t* GetData() const { return m_data.data() + m_front; }
    // With keep set, reading copies from the front without removing.
    void SetKeep(bool keep) { m_keep = keep; }
    [[nodiscard]] bool GetKeep() const { return m_keep; }

private:
    [[nodiscard]] bool Reserve(int32_t count);

    std::vector<uint8_t> m_data;
    int32_t m_front = 0; // consumed bytes before the live ones
    int32_t m_held = 0;
    bool m_keep = false;
};

} // namespace stdex::stream
